/*
 * Opens a document and prints its whole content as JSON. RunInfo reads the bytes, lets CKurvexDoc
 * parse them and passes the document to DocumentJson, which assembles the text through
 * CJsonWriter. The writer appends to one string and does not track nesting, so DocumentJson itself
 * supplies the brackets, the depths and the first-member flags. Output starts after the complete
 * text exists, so a document that fails to open leaves standard output empty.
 */
#include <getopt.h>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "CliSupport.h"
#include "Commands.h"
#include "document/KurvexDoc.h"
#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/JsonNumber.h"
#include "platform/NumberText.h"

namespace {

constexpr const char* HELP =
    "Использование: kurvex-cli info [--] ФАЙЛ.kvx\n"
    "\n"
    "Открывает документ, как его открывает Kurvex, и выводит его в виде JSON: масштаб, текущий\n"
    "график, смещение, флаги, цвет фона и все графики. Строки выводятся в UTF-8, числа - кратчайшей\n"
    "записью, которая читается обратно точно; nan, inf и -inf - строками. Команда build делает из\n"
    "такого JSON снова файл. Файл, который не открывается: причина в поток ошибок и код 1.\n"
    "ФАЙЛ.kvx \"-\" читается из стандартного ввода.\n"
    "\n"
    "  --help      эта справка\n";

// Writes the document's JSON by hand so that every double goes through JsonNumber; strings are
// escaped by the JSON library.
class CJsonWriter {
public:
    // The conversion must come first: the JSON library takes strings as UTF-8 and by default
    // throws on bytes that are not. dump also adds the surrounding quotes.
    void Text(std::string_view cp1251) { m_strOut += nlohmann::json(Cp1251ToUtf8(cp1251)).dump(); }
    // JSON has no literal for nan or the infinities, so these go out as strings.
    void Double(double value) { m_strOut += JsonNumber(value); }
    void Int(long long value) { m_strOut += FormatInt(value); }
    void Bool(bool value) { m_strOut += value ? "true" : "false"; }
    void Color(RgbColor color) {
        // A color becomes an array in the order red, green, blue; pure red is [255, 0, 0].
        m_strOut += '[';
        Int(RedOf(color));
        m_strOut += ", ";
        Int(GreenOf(color));
        m_strOut += ", ";
        Int(BlueOf(color));
        m_strOut += ']';
    }
    // Starts the member key at the given depth; every member but the first of an object is preceded
    // by a comma.
    void Key(std::string_view key, int depth, bool first) {
        m_strOut += first ? "\n" : ",\n";
        // Two spaces per level: document members at depth 1 are indented by 2, graph members at
        // depth 3 by 6.
        m_strOut.append(static_cast<std::size_t>(2 * depth), ' ');
        m_strOut += '"';
        // The key is not escaped, unlike the strings in Text, so it must hold no quotes,
        // backslashes or control characters.
        m_strOut += key;
        m_strOut += "\": ";
    }
    void Raw(std::string_view text) { m_strOut += text; }
    const std::string& Out() const { return m_strOut; }

private:
    std::string m_strOut;
};

std::string DocumentJson(const CKurvexDoc& doc) {
    CJsonWriter json;
    json.Raw("{");
    // The one document member marked as first. A member placed before it must take over the flag,
    // or the JSON gets a stray comma or lacks one.
    json.Key("zoom", 1, true);
    json.Double(doc.m_dZoom);
    json.Key("current", 1, false);
    json.Int(doc.m_nCurrent);
    json.Key("offsetX", 1, false);
    json.Int(doc.m_nOffsetX);
    json.Key("offsetY", 1, false);
    json.Int(doc.m_nOffsetY);
    json.Key("axes", 1, false);
    json.Bool(doc.m_bAxes);
    json.Key("scale", 1, false);
    json.Bool(doc.m_bScale);
    json.Key("ruler", 1, false);
    json.Bool(doc.m_bRuler);
    json.Key("inches", 1, false);
    json.Bool(doc.m_bInches);
    json.Key("showAll", 1, false);
    json.Bool(doc.m_bShowAll);
    json.Key("background", 1, false);
    json.Color(doc.m_crBack);
    json.Key("graphs", 1, false);
    json.Raw("[");
    for (std::int32_t i = 0; i < doc.m_graphs.GetSize(); ++i) {
        const CGraph& graph = doc.m_graphs.ElementAt(i);
        // The comma goes in front of every graph except the first, so none is left after the last
        // one.
        json.Raw(i == 0 ? "\n    {" : ",\n    {");
        // Each graph is an object of its own, so the first-member flag is set anew here.
        json.Key("kind", 3, true);
        json.Int(graph.m_nKind);
        json.Key("expr", 3, false);
        // All the expression and variable fields are written whatever the graph's kind, so every
        // graph object has the same members.
        json.Text(graph.m_strExpr);
        json.Key("exprX", 3, false);
        json.Text(graph.m_strExprX);
        json.Key("exprY", 3, false);
        json.Text(graph.m_strExprY);
        json.Key("exprR", 3, false);
        json.Text(graph.m_strExprR);
        json.Key("var", 3, false);
        json.Text(graph.m_strVar);
        json.Key("varT", 3, false);
        json.Text(graph.m_strVarT);
        json.Key("varA", 3, false);
        json.Text(graph.m_strVarA);
        json.Key("start", 3, false);
        json.Double(graph.m_dStart);
        json.Key("end", 3, false);
        json.Double(graph.m_dEnd);
        json.Key("step", 3, false);
        json.Double(graph.m_dStep);
        json.Key("break", 3, false);
        json.Double(graph.m_dBreak);
        json.Key("color", 3, false);
        json.Color(graph.m_crColor);
        json.Key("width", 3, false);
        json.Int(graph.m_nWidth);
        json.Raw("\n    }");
    }
    // An empty list closes on the same line, as "graphs": []; otherwise the bracket gets a line of
    // its own. The final brace closes the document either way.
    json.Raw(doc.m_graphs.GetSize() == 0 ? "]\n}\n" : "\n  ]\n}\n");
    // Returned by value: Out gives a reference into json, which is destroyed at the end of this
    // function.
    return json.Out();
}

}  // namespace

int RunInfo(int argc, char** argv) {
    int exitCode = EXIT_OK;
    // With an empty list, --help is the one option accepted.
    if (!ParseOptions(argc, argv, "info", HELP, {}, exitCode)) {
        return exitCode;
    }
    if (argc - optind != 1) {
        return UsageError("info", argc - optind == 0 ? "не задан ФАЙЛ" : "задано больше одного ФАЙЛА");
    }
    const std::string path = argv[optind];
    std::string bytes;
    std::string message;
    CKurvexDoc doc;
    // Parsing is skipped when reading fails, so message holds the reason from the step that
    // failed.
    if (!ReadWholeFileOrInput(path, bytes, message) || !doc.ReadFromBytes(bytes, message)) {
        return Failure("info", path + ": " + message);
    }
    const std::string json = DocumentJson(doc);
    const bool bWritten = std::fwrite(json.data(), 1, json.size(), stdout) == json.size();
    // The flush must succeed before EXIT_OK is returned, since a write error may surface there
    // after fwrite has accepted every byte.
    return bWritten && std::fflush(stdout) == 0 ? EXIT_OK
                                                : Failure("info", "не удалось записать стандартный вывод");
}
