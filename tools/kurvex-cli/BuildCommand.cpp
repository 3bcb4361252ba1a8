/*
 * Turns a JSON description into a document file. Data passes through three stages: CJsonBuilder
 * receives the parser's events and builds a JSON tree, CObjectReader and the two Read functions
 * check that tree and copy it into a CKurvexDoc, and the document is serialised to bytes in
 * memory. The output is opened only after these have succeeded, so bad input leaves an existing
 * file as it was. Missing keys keep the defaults of a new document or graph, while the first
 * problem found ends the run with a message naming its place.
 */
#include <getopt.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "Commands.h"
#include "document/KurvexDoc.h"
#include "document/ScaleBarState.h"
#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/NumberText.h"

namespace {

using Json = nlohmann::json;

constexpr const char* HELP =
    "Использование: kurvex-cli build [--] ФАЙЛ.json ВЫХОД.kvx\n"
    "\n"
    "Записывает документ, который описывает ФАЙЛ.json (в том виде, что выводит info), в ВЫХОД.kvx.\n"
    "Ключа нет - берётся значение нового документа или графика по умолчанию. Числа с плавающей\n"
    "точкой можно задать и строками \"nan\", \"inf\", \"-inf\". ФАЙЛ.json \"-\" читается из\n"
    "стандартного ввода. Неверный JSON, неизвестный ключ или значение не того типа: сообщение с\n"
    "именем ключа и код 1; ВЫХОД.kvx тогда не создаётся и не меняется. ВЫХОД.kvx \"-\" - стандартный\n"
    "вывод (только не терминал). ВЫХОД.kvx, который совпадает с ФАЙЛОМ.json, не пишется.\n"
    "\n"
    "  --help      эта справка\n";

// Builds the JSON value through the library's event interface, so that parse errors come back as
// values (no exceptions), a repeated key is caught, and every floating-point number is read from its
// own text by ParseDouble.
class CJsonBuilder {
public:
    // Values go straight into the caller's root, which must outlive the builder.
    explicit CJsonBuilder(Json& root) : m_root(root) {}

    // The parser calls these handlers in the order of the text; returning true lets it go on and
    // false stops it. Put always returns true, so a plain value never ends the parse.
    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        double parsed = 0.0;
        // The library's own reading is used only if ParseDouble does not accept the text.
        return Put(ParseDouble(text, parsed) ? parsed : value);
    }
    bool string(Json::string_t& value) { return Put(value); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(value)); }
    // The size argument is ignored, as JSON text does not state how many members will follow.
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& name) {
        // The innermost open container is the object this key belongs to. Without the check a
        // second value would silently replace the first, since Place assigns to the slot of that
        // name.
        if (m_aStack.back()->contains(name)) {
            m_strError = "ключ \"" + name + "\" задан дважды";
            return false;
        }
        // One remembered name is enough even with nesting: a member's value is placed before
        // another key arrives, and after a nested object closes the next member brings its own
        // key.
        m_strKey = name;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const Json::exception& error) {
        // 406: a number beyond the range of doubles (1e400); the text is JSON, the value is not ours.
        if (error.id == 406) {
            // The last key seen tells where the number stands, so {"zoom": 1e400} is reported with
            // "zoom" in front. No key has been seen if the number is the whole text or in a bare
            // array.
            m_strError = (m_strKey.empty() ? std::string() : "\"" + m_strKey + "\": ") + "число " + token +
                         " вне промежутка чисел двойной точности (по модулю не больше " +
                         FormatRoundTrip(std::numeric_limits<double>::max()) + ")";
            return false;
        }
        m_strError = "неверный JSON: ошибка в позиции " + FormatInt(static_cast<long long>(position)) +
                     (token.empty() ? std::string() : " около «" + token + "»");
        return false;
    }

    const std::string& Error() const { return m_strError; }

private:
    // Puts a value where the parser stands: as the root if nothing is open, at the end of an open
    // array, or under the remembered key of an open object. Returns its address in the tree, which
    // Open needs for containers.
    Json* Place(Json value) {
        if (m_aStack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_aStack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        Json& slot = parent[m_strKey];
        slot = std::move(value);
        return &slot;
    }
    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json container) {
        // The stored pointer stays valid while the container is open. An array may move its
        // elements when it grows, but it gets a new element only after the previous one has been
        // closed and taken off the stack.
        m_aStack.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        m_aStack.pop_back();
        return true;
    }

    Json& m_root;
    // The containers still open, outermost first; it is empty before the root is placed and again
    // after a root container closes.
    std::vector<Json*> m_aStack;
    std::string m_strKey;
    std::string m_strError;
};

// Reads the members of one JSON object into fields; the first problem is kept with the key's path.
class CObjectReader {
public:
    // Keeps references to the object and the error text, so both must outlive the reader. Readers
    // of nested objects share one error text, which is how a problem in a graph reaches the caller
    // of ReadDocument.
    CObjectReader(const Json& object, std::string path, std::string& error)
        : m_object(object), m_strPath(std::move(path)), m_strError(error) {}

    // Refuses members other than the known ones: a misspelt key must not be dropped unseen.
    bool OnlyKeys(std::initializer_list<std::string_view> keys) {
        for (const auto& [name, value] : m_object.items()) {
            bool known = false;
            for (const std::string_view key : keys) {
                known = known || key == name;
            }
            if (!known) {
                return Fail(name, "неизвестный ключ");
            }
        }
        return true;
    }

    bool Double(std::string_view key, double& value) {
        const Json* member = Find(key);
        if (member == nullptr) {
            // A missing key is no error: the field keeps the value it had, which is the default.
            return Ok();
        }
        if (member->is_number()) {
            value = member->get<double>();
            return Ok();
        }
        if (member->is_string()) {
            const auto& text = member->get_ref<const std::string&>();
            // Only these three spellings are accepted as strings, since JSON has no numbers for
            // them; "1.5" in quotes is refused.
            if (text == "nan" || text == "inf" || text == "-inf") {
                return ParseDouble(text, value) || Fail(key, "не число");
            }
        }
        return Fail(key, "ожидается число или строка \"nan\", \"inf\", \"-inf\"");
    }

    // The bounds are inclusive and default to the full 32-bit range; callers narrow them where
    // fewer values make sense, as with 0 for "current".
    bool Int(std::string_view key, std::int32_t& value,
             long long low = std::numeric_limits<std::int32_t>::min(),
             long long high = std::numeric_limits<std::int32_t>::max()) {
        const Json* member = Find(key);
        if (member == nullptr) {
            return Ok();
        }
        return IntValue(*member, key, value, low, high);
    }

    bool Bool(std::string_view key, bool& value) {
        const Json* member = Find(key);
        if (member == nullptr) {
            return Ok();
        }
        if (!member->is_boolean()) {
            return Fail(key, "ожидается true или false");
        }
        value = member->get<bool>();
        return Ok();
    }

    bool Text(std::string_view key, std::string& cp1251) {
        const Json* member = Find(key);
        if (member == nullptr) {
            return Ok();
        }
        if (!member->is_string()) {
            return Fail(key, "ожидается строка");
        }
        std::string message;
        // The conversion can fail on valid JSON text, and its message is then reported under the
        // key.
        if (!Utf8ToCp1251(member->get_ref<const std::string&>(), cp1251, message)) {
            return Fail(key, message);
        }
        return Ok();
    }

    bool Color(std::string_view key, RgbColor& color) {
        const Json* member = Find(key);
        if (member == nullptr) {
            return Ok();
        }
        if (!member->is_array() || member->size() != 3) {
            return Fail(key, "ожидается массив из трёх чисел [красный, зелёный, синий]");
        }
        // The parts are gathered in locals, so the colour changes only once all three are valid
        // numbers from 0 to 255.
        std::int32_t parts[3] = {0, 0, 0};
        for (std::size_t i = 0; i < 3; ++i) {
            // The index becomes part of the name in the message, for example "graphs[0].color[1]"
            // for a bad green value in the first graph.
            const std::string part = std::string(key) + "[" + FormatInt(static_cast<long long>(i)) + "]";
            if (!IntValue((*member)[i], part, parts[i], 0, 255)) {
                return false;
            }
        }
        color = MakeRgb(static_cast<std::uint32_t>(parts[0]), static_cast<std::uint32_t>(parts[1]),
                        static_cast<std::uint32_t>(parts[2]));
        return Ok();
    }

    // Returns a pointer into the object, or nullptr if the key is missing. A member set to null
    // does exist, so the typed readers refuse it instead of using the default.
    const Json* Find(std::string_view key) const {
        const auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }

    // Path "graphs[2]" and key "step" give "graphs[2].step"; at the top level the path is empty
    // and the key stands alone.
    std::string PathOf(std::string_view key) const {
        return m_strPath.empty() ? std::string(key) : m_strPath + "." + std::string(key);
    }

    // Keeps the first message and ignores later ones. It returns false in either case, so callers
    // can write return Fail(...).
    bool Fail(std::string_view key, std::string_view what) {
        if (m_strError.empty()) {
            m_strError = "\"" + PathOf(key) + "\": " + std::string(what);
        }
        return false;
    }

private:
    // Looks at the shared error text, so after one failure the readers keep returning false even
    // for good members.
    bool Ok() const { return m_strError.empty(); }

    bool IntValue(const Json& member, std::string_view key, std::int32_t& value, long long low,
                  long long high) {
        long long number = 0;
        // The unsigned test comes first because is_number_integer is true for unsigned values as
        // well. The library stores non-negative whole numbers as unsigned, so the signed branch
        // gets the negative ones.
        if (member.is_number_unsigned()) {
            const auto unsignedValue = member.get<std::uint64_t>();
            // Compared before the cast, since a value above the signed 64-bit range would
            // otherwise turn negative. This requires high to be non-negative. With high = 255, 300
            // is refused here, while -5 takes the signed branch and fails the range check at the
            // end.
            if (unsignedValue > static_cast<std::uint64_t>(high)) {
                return Fail(key, "число вне промежутка от " + FormatInt(low) + " до " + FormatInt(high));
            }
            number = static_cast<long long>(unsignedValue);
        } else if (member.is_number_integer()) {
            number = member.get<long long>();
        } else if (member.is_number_float() && std::trunc(member.get<double>()) == member.get<double>() &&
                   !(member.get<double>() >= static_cast<double>(low) &&
                     member.get<double>() <= static_cast<double>(high))) {
            // A whole number too long for 64 bits reaches us as a double.
            return Fail(key, "число вне промежутка от " + FormatInt(low) + " до " + FormatInt(high));
        } else {
            // Reached by strings and other types, by fractions such as 1.5, and also by 2.0: it is
            // whole and in range but was written as a floating-point number. 1e20 gets the range
            // message above instead.
            return Fail(key, "ожидается целое число");
        }
        if (number < low || number > high) {
            return Fail(key, "число вне промежутка от " + FormatInt(low) + " до " + FormatInt(high));
        }
        value = static_cast<std::int32_t>(number);
        return Ok();
    }

    const Json& m_object;
    std::string m_strPath;
    std::string& m_strError;
};

// Fills one graph from its JSON object. The && chain stops at the first bad member, leaving
// earlier fields already changed, so the caller must discard the graph on failure.
bool ReadGraph(const Json& object, const std::string& path, CGraph& graph, std::string& error) {
    if (!object.is_object()) {
        error = "\"" + path + "\": ожидается объект графика";
        return false;
    }
    CObjectReader reader(object, path, error);
    // Unknown keys are looked for before any field is read, so a misspelt name is reported ahead
    // of a bad value.
    return reader.OnlyKeys({"kind", "expr", "exprX", "exprY", "exprR", "var", "varT", "varA", "start", "end",
                            "step", "break", "color", "width"}) &&
           reader.Int("kind", graph.m_nKind, GK_EXPLICIT, GK_POLAR) && reader.Text("expr", graph.m_strExpr) &&
           reader.Text("exprX", graph.m_strExprX) && reader.Text("exprY", graph.m_strExprY) &&
           reader.Text("exprR", graph.m_strExprR) && reader.Text("var", graph.m_strVar) &&
           reader.Text("varT", graph.m_strVarT) && reader.Text("varA", graph.m_strVarA) &&
           reader.Double("start", graph.m_dStart) && reader.Double("end", graph.m_dEnd) &&
           reader.Double("step", graph.m_dStep) && reader.Double("break", graph.m_dBreak) &&
           reader.Color("color", graph.m_crColor) && reader.Int("width", graph.m_nWidth);
}

// The document that the JSON describes, with the checks the file reader makes, so that every file
// build writes is one Kurvex opens.
bool ReadDocument(const Json& root, CKurvexDoc& doc, std::string& error) {
    if (!root.is_object()) {
        error = "ожидается объект JSON с ключами документа";
        return false;
    }
    CObjectReader reader(root, "", error);
    if (!(reader.OnlyKeys({"zoom", "current", "offsetX", "offsetY", "axes", "scale", "ruler", "inches",
                           "showAll", "background", "graphs"}) &&
          reader.Double("zoom", doc.m_dZoom) && reader.Int("current", doc.m_nCurrent, 0) &&
          reader.Int("offsetX", doc.m_nOffsetX) && reader.Int("offsetY", doc.m_nOffsetY) &&
          reader.Bool("axes", doc.m_bAxes) && reader.Bool("scale", doc.m_bScale) &&
          reader.Bool("ruler", doc.m_bRuler) && reader.Bool("inches", doc.m_bInches) &&
          reader.Bool("showAll", doc.m_bShowAll) && reader.Color("background", doc.m_crBack))) {
        return false;
    }
    // Checked after reading, on the final value: any double passes the reader, including "nan" and
    // "inf", but not any is usable as a zoom.
    if (!IsUsableZoom(doc.m_dZoom)) {
        return reader.Fail("zoom", DescribeUnusableZoom(doc.m_dZoom));
    }
    const Json* graphs = reader.Find("graphs");
    if (graphs == nullptr) {
        return true;
    }
    if (!graphs->is_array()) {
        return reader.Fail("graphs", "ожидается массив графиков");
    }
    // The graph array is indexed with 32-bit signed numbers, so a longer list could not be stored.
    if (graphs->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return reader.Fail("graphs", "слишком много графиков");
    }
    for (std::size_t i = 0; i < graphs->size(); ++i) {
        // A fresh graph in each pass gives missing keys their defaults, not the values of the
        // graph before.
        CGraph graph;
        if (!ReadGraph((*graphs)[i], "graphs[" + FormatInt(static_cast<long long>(i)) + "]", graph, error)) {
            return false;
        }
        // The index equal to the current size appends, so the graphs keep their order from the
        // JSON.
        doc.m_graphs.SetAtGrow(doc.m_graphs.GetSize(), std::move(graph));
    }
    return true;
}

}  // namespace

int RunBuild(int argc, char** argv) {
    int exitCode = EXIT_OK;
    if (!ParseOptions(argc, argv, "build", HELP, {}, exitCode)) {
        return exitCode;
    }
    if (argc - optind != 2) {
        return UsageError("build", "нужны два файла: ФАЙЛ.json ВЫХОД.kvx");
    }
    const std::string input = argv[optind];
    const std::string output = argv[optind + 1];
    // Has to come before the output is written, or the description would be overwritten by the
    // document made from it. "-" means a standard stream and not a file name, so it is left out of
    // the comparison.
    if (input != "-" && output != "-" && IsSameFile(input, output)) {
        return Failure("build", "ВЫХОД.kvx «" + output + "» - тот же файл, что и ФАЙЛ.json «" + input +
                                    "»: он остался прежним");
    }
    std::string text;
    std::string message;
    if (!ReadWholeFileOrInput(input, text, message)) {
        return Failure("build", message);
    }
    Json root;
    CJsonBuilder builder(root);
    // The last two arguments make the parser strict about text after the JSON value and let it
    // treat comments as errors.
    if (!Json::sax_parse(text, &builder, Json::input_format_t::json, true, false)) {
        return Failure(
            "build",
            input + ": " + (builder.Error().empty() ? std::string("неверный JSON") : builder.Error()));
    }
    CKurvexDoc doc;
    std::string bytes;
    // Conversion and serialisation both finish in memory, so a failure in either is reported
    // before the output is touched.
    if (!ReadDocument(root, doc, message) || !doc.WriteToBytes(bytes, message)) {
        return Failure("build", input + ": " + message);
    }
    if (!WriteOutputFile(output, bytes, message)) {
        return Failure("build", message);
    }
    return EXIT_OK;
}
