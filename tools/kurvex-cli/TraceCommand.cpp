#include <getopt.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "CliSupport.h"
#include "Commands.h"
#include "document/KurvexDoc.h"
#include "platform/ClientAreaLimits.h"
#include "platform/FileIo.h"
#include "platform/JsonNumber.h"
#include "platform/NumberText.h"
#include "platform/RecordingDeviceContext.h"
#include "platform/WholeNumber.h"
#include "view/SheetDrawing.h"
#include "view/TraceSink.h"

namespace {

constexpr const char* HELP =
    "Использование: kurvex-cli trace [--width PX] [--height PX] [--dpi N] [--graph I] [--] ФАЙЛ.kvx\n"
    "\n"
    "Открывает документ и выводит в виде JSON то, что рисует Kurvex на листе заданного размера:\n"
    "лист в логических единицах (left, top, right, bottom, начало координат cx, cy) и для каждого\n"
    "графика, который рисуется (все или только текущий), его номер, интеграл, площадь, признак\n"
    "разрыва и ломаные: по одной на каждое перемещение пера, от точки перемещения через концы всех\n"
    "отрезков до следующего перемещения. Числа - кратчайшей записью, которая читается обратно\n"
    "точно, координаты точек - целыми числами; nan, inf и -inf - строками. Сообщения о выражениях\n"
    "и диапазонах - в поток ошибок. ФАЙЛ.kvx \"-\" читается из стандартного ввода.\n"
    "\n"
    "  --width PX    ширина области в пикселях, от 1 до 16384 (по умолчанию 800)\n"
    "  --height PX   высота области в пикселях, от 1 до 16384 (по умолчанию 600)\n"
    "  --dpi N       пикселей на дюйм, от 1 до 9600 (по умолчанию 96)\n"
    "  --graph I     только график с номером I (с нуля), что бы ни рисовалось\n"
    "  --help        эта справка\n";

// Writes JSON to standard output as it goes, so that a trace of millions of points needs no more
// memory than one buffer. Every double goes through JsonNumber.
class CJsonOutput {
public:
    ~CJsonOutput() { Flush(); }
    CJsonOutput& Raw(std::string_view text) {
        m_strBuffer += text;
        if (m_strBuffer.size() > 65536) {
            Flush();
        }
        return *this;
    }
    CJsonOutput& Key(std::string_view key) { return Raw(nlohmann::json(std::string(key)).dump()).Raw(": "); }
    CJsonOutput& Int(long long value) { return Raw(FormatInt(value)); }
    CJsonOutput& Bool(bool value) { return Raw(value ? "true" : "false"); }
    CJsonOutput& Double(double value) { return Raw(JsonNumber(value)); }
    // A logical coordinate: a whole number (truncated toward zero, so a tiny negative value is 0, not
    // -0) printed as the integer it is; anything else as a double.
    CJsonOutput& Coordinate(double value) {
        constexpr double LARGEST_INTEGER = 9.0e15;  // every whole double below it is exact in a long long
        if (std::trunc(value) == value && std::fabs(value) < LARGEST_INTEGER) {
            return Int(static_cast<long long>(value));
        }
        return Double(value);
    }
    bool Flush() {
        const bool written =
            std::fwrite(m_strBuffer.data(), 1, m_strBuffer.size(), stdout) == m_strBuffer.size();
        m_strBuffer.clear();
        return written && std::fflush(stdout) == 0;
    }

private:
    std::string m_strBuffer;
};

// Prints the pen moves and segments of a trace as polylines.
class CPolylineOutput : public CTraceSink {
public:
    explicit CPolylineOutput(CJsonOutput& json) : m_json(json) {}
    void MoveTo(double x, double y) override {
        m_json.Raw(m_bFirst ? "\n        [" : "],\n        [");
        m_bFirst = false;
        Point(x, y);
    }
    void LineTo(double x, double y) override {
        m_json.Raw(", ");
        Point(x, y);
    }
    void Finish() { m_json.Raw(m_bFirst ? "]" : "]\n      ]"); }

private:
    void Point(double x, double y) { m_json.Raw("[").Coordinate(x).Raw(", ").Coordinate(y).Raw("]"); }
    CJsonOutput& m_json;
    bool m_bFirst = true;
};

// The option's value as a whole number from low to high, or a message that says so; need is what
// the option needs, in words that agree with it ("нужно целое число пикселей").
auto WholeNumberOption(long long low, long long high, long long& value, const char* need) {
    return [=, &value](const char* text, std::string& message) {
        if (ParseWholeNumber(text, low, high, value)) {
            return true;
        }
        message = std::string(need) + " от " + FormatInt(low) + " до " + FormatInt(high) + ": «" + text + "»";
        return false;
    };
}

}  // namespace

int RunTrace(int argc, char** argv) {
    long long width = 800;
    long long height = 600;
    long long dpi = 96;
    long long only = -1;
    int exitCode = EXIT_OK;
    if (!ParseOptions(
            argc, argv, "trace", HELP,
            {{"width", true, WholeNumberOption(1, MAX_CLIENT_SIDE, width, "нужно целое число пикселей")},
             {"height", true, WholeNumberOption(1, MAX_CLIENT_SIDE, height, "нужно целое число пикселей")},
             {"dpi", true, WholeNumberOption(1, MAX_CLIENT_DPI, dpi, "нужно целое число пикселей на дюйм")},
             {"graph", true, WholeNumberOption(0, INT32_MAX, only, "нужен номер графика, целое число")}},
            exitCode)) {
        return exitCode;
    }
    if (argc - optind != 1) {
        return UsageError("trace", argc - optind == 0 ? "не задан ФАЙЛ" : "задано больше одного ФАЙЛА");
    }
    const std::string path = argv[optind];
    std::string bytes;
    std::string message;
    CKurvexDoc doc;
    if (!ReadWholeFileOrInput(path, bytes, message) || !doc.ReadFromBytes(bytes, message)) {
        return Failure("trace", path + ": " + message);
    }
    std::vector<std::int32_t> shown = CSheetDrawing::ShownGraphs(doc);
    if (only >= 0) {
        if (only >= doc.m_graphs.GetSize()) {
            std::cerr << "kurvex-cli trace: " << path << ": в документе нет графика с номером "
                      << FormatInt(only) << " (графиков: " << FormatInt(doc.m_graphs.GetSize()) << ")\n";
            return EXIT_FAILED;
        }
        shown = {static_cast<std::int32_t>(only)};
    }

    // The sheet as a device of that resolution converts the client area.
    CRecordingDeviceContext dc(static_cast<double>(dpi), static_cast<double>(dpi));
    const CSheetMapping mapping = CSheetDrawing::PrepareSheet(dc, doc, static_cast<std::int32_t>(width),
                                                              static_cast<std::int32_t>(height));
    CSheetDrawing drawing(CSheetDrawing::ONE_DRAWING);  // traced once: nothing kept
    CJsonOutput json;
    json.Raw("{\n  ").Key("sheet").Raw("{");
    json.Key("left").Int(mapping.Sheet().left).Raw(", ").Key("top").Int(mapping.Sheet().top).Raw(", ");
    json.Key("right")
        .Int(mapping.Sheet().right)
        .Raw(", ")
        .Key("bottom")
        .Int(mapping.Sheet().bottom)
        .Raw(", ");
    json.Key("cx").Int(mapping.OriginX()).Raw(", ").Key("cy").Int(mapping.OriginY()).Raw("},\n  ");
    json.Key("graphs").Raw("[");
    bool first = true;
    // One trace per graph, within one drawing's budget: the points are printed as they are traced,
    // the sums after them.
    CDrawingBudget budget;
    for (const std::int32_t i : shown) {
        json.Raw(first ? "\n    {" : ",\n    {");
        first = false;
        json.Key("index").Int(i).Raw(",\n      ");
        json.Key("polylines").Raw("[");
        CPolylineOutput polylines(json);
        const CTraceResult result = drawing.DrawGraph(doc.m_graphs.ElementAt(i), polylines, mapping, budget);
        polylines.Finish();
        json.Raw(",\n      ").Key("integral").Double(result.m_dIntegral).Raw(", ");
        json.Key("area").Double(result.m_dArea).Raw(", ").Key("broken").Bool(result.m_bBroken);
        json.Raw("}");
    }
    json.Raw(shown.empty() ? "]\n}\n" : "\n  ]\n}\n");
    for (const std::string& notice : drawing.TakeMessages()) {
        std::cerr << "kurvex-cli trace: " << notice << "\n";
    }
    return json.Flush() ? EXIT_OK : EXIT_FAILED;
}
