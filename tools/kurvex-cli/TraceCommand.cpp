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
#include "platform/FileIo.h"
#include "platform/NumberText.h"
#include "platform/RecordingDeviceContext.h"
#include "view/SheetDrawing.h"
#include "view/TraceSink.h"

namespace {

constexpr const char* kHelp =
    "Использование: kurvex-cli trace [--width PX] [--height PX] [--dpi N] [--graph I] [--] ФАЙЛ.kvx\n"
    "\n"
    "Открывает документ и выводит в виде JSON то, что рисует Kurvex на листе заданного размера:\n"
    "лист в логических единицах (left, top, right, bottom, начало координат cx, cy) и для каждого\n"
    "графика, который рисуется (все или только текущий), его номер, интеграл, площадь, признак\n"
    "разрыва и ломаные: по одной на каждое перемещение пера, от точки перемещения через концы всех\n"
    "отрезков до следующего перемещения. Числа - кратчайшей записью, которая читается обратно\n"
    "точно; nan, inf и -inf - строками. Сообщения о выражениях и диапазонах - в поток ошибок.\n"
    "\n"
    "  --width PX    ширина области в пикселях (по умолчанию 800)\n"
    "  --height PX   высота области в пикселях (по умолчанию 600)\n"
    "  --dpi N       пикселей на дюйм (по умолчанию 96)\n"
    "  --graph I     только график с номером I (с нуля), что бы ни рисовалось\n"
    "  --help        эта справка\n";

// Client areas beyond this are refused: their logical size would not fit 32 bits at a low resolution.
constexpr long long MAX_PIXELS = 1'000'000;
constexpr long long MAX_DPI = 100'000;

// Writes JSON to standard output as it goes, so that a trace of millions of points needs no more
// memory than one buffer. Every double goes through FormatRoundTrip.
class CJsonOutput {
public:
    ~CJsonOutput() { Flush(); }
    CJsonOutput& Raw(std::string_view text) {
        m_buffer += text;
        if (m_buffer.size() > 65536) {
            Flush();
        }
        return *this;
    }
    CJsonOutput& Key(std::string_view key) { return Raw(nlohmann::json(std::string(key)).dump()).Raw(": "); }
    CJsonOutput& Int(long long value) { return Raw(FormatInt(value)); }
    CJsonOutput& Bool(bool value) { return Raw(value ? "true" : "false"); }
    CJsonOutput& Double(double value) {
        if (value == 0.0 && std::signbit(value)) {
            return Raw("-0.0");  // "-0" would read back as the integer 0
        }
        if (!std::isfinite(value)) {
            return Raw(nlohmann::json(FormatRoundTrip(value)).dump());
        }
        return Raw(FormatRoundTrip(value));
    }
    bool Flush() {
        const bool written = std::fwrite(m_buffer.data(), 1, m_buffer.size(), stdout) == m_buffer.size();
        m_buffer.clear();
        return written && std::fflush(stdout) == 0;
    }

private:
    std::string m_buffer;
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
    void Point(double x, double y) { m_json.Raw("[").Double(x).Raw(", ").Double(y).Raw("]"); }
    CJsonOutput& m_json;
    bool m_bFirst = true;
};

bool ReadCount(const char* text, long long low, long long high, long long& value) {
    double number = 0.0;
    if (!ParseDouble(text, number) || !(number >= static_cast<double>(low)) ||
        !(number <= static_cast<double>(high)) || number != std::trunc(number)) {
        return false;
    }
    value = static_cast<long long>(number);
    return true;
}

}  // namespace

int RunTrace(int argc, char** argv) {
    static const option kOptions[] = {
        {"width", required_argument, nullptr, 'w'}, {"height", required_argument, nullptr, 'e'},
        {"dpi", required_argument, nullptr, 'd'},   {"graph", required_argument, nullptr, 'g'},
        {"help", no_argument, nullptr, 'h'},        {nullptr, 0, nullptr, 0},
    };
    long long width = 800;
    long long height = 600;
    long long dpi = 96;
    long long only = -1;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'w':
                if (!ReadCount(optarg, 1, MAX_PIXELS, width)) {
                    return UsageError("trace",
                                      "--width: нужно целое число пикселей от 1 до " + FormatInt(MAX_PIXELS));
                }
                break;
            case 'e':
                if (!ReadCount(optarg, 1, MAX_PIXELS, height)) {
                    return UsageError(
                        "trace", "--height: нужно целое число пикселей от 1 до " + FormatInt(MAX_PIXELS));
                }
                break;
            case 'd':
                if (!ReadCount(optarg, 1, MAX_DPI, dpi)) {
                    return UsageError("trace", "--dpi: нужно целое число от 1 до " + FormatInt(MAX_DPI));
                }
                break;
            case 'g':
                if (!ReadCount(optarg, 0, INT32_MAX, only)) {
                    return UsageError("trace", "--graph: нужен номер графика, целое число от 0");
                }
                break;
            case 'h':
                std::cout << kHelp;
                return EXIT_OK;
            case ':':
                return UsageError("trace", std::string("у параметра ") + argv[optind - 1] + " нет значения");
            default:
                return UsageError("trace", std::string("неизвестный параметр ") + argv[optind - 1]);
        }
    }
    if (argc - optind != 1) {
        return UsageError("trace", argc - optind == 0 ? "не задан ФАЙЛ" : "задано больше одного ФАЙЛА");
    }
    const std::string path = argv[optind];
    std::string bytes;
    std::string message;
    CKurvexDoc doc;
    if (!ReadWholeFile(path, bytes, message) || !doc.ReadFromBytes(bytes, message)) {
        std::cerr << "kurvex-cli trace: " << path << ": " << message << "\n";
        return EXIT_FAILED;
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
    CSheetDrawing drawing;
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
