/*
 * Times the photometric loader on generated IES texts held in memory, so that no disk access
 * counts. One figure sets it against a loop that only converts numbers, the other checks that its
 * time grows in step with the size of the text.
 */
#include "bench.h"

#include "core/photometric_loader.h"

#include <charconv>
#include <string>

namespace {

// An IES file of `vertical` x `horizontal` intensities, with numbers as measuring software writes them.
std::string IesText(int vertical, int horizontal) {
    std::string text = "IESNA:LM-63-2002\r\n[TEST] bench\r\n[MANUFAC] Candorix\r\nTILT=NONE\r\n";
    text += "1 -1 1 " + std::to_string(vertical) + " " + std::to_string(horizontal) + " 1 2 0.1 0.2 0.05\r\n1 1 35\r\n";
    const auto series = [&](int count, double step) {
        for (int i = 0; i < count; ++i) {
            // to_string gives six decimals, and the cut shortens 2.500000 to 2.5000. Every tenth
            // number ends its line.
            text += std::to_string(i * step).substr(0, 6) + (i % 10 == 9 ? "\r\n" : " ");
        }
        text += "\r\n";
    };
    // One step fewer than values makes the series end on its last angle: 181 values go from 0 to
    // 180 by 1, 73 from 0 to 360 by 5. Both counts must be at least 2, or the step divides by
    // zero.
    series(vertical, 180.0 / (vertical - 1));
    series(horizontal, 360.0 / (horizontal - 1));
    for (int h = 0; h < horizontal; ++h) {
        for (int v = 0; v < vertical; ++v) {
            // Stays positive for the sizes used: v = 360 and h = 0 give 1234.567 - 1116 = 118.567.
            text += std::to_string(1234.567 - v * 3.1 + h * 0.71).substr(0, 7) + (v % 10 == 9 ? "\r\n" : " ");
        }
        text += "\r\n";
    }
    return text;
}

double ReadSeconds(const std::string& text) {
    return BestSeconds(30, [&] {
        TiesData data = CreateIesData(L"bench.ies");
        LoadPhotometricText(data, "bench.ies", text, false);
        KeepResult(data);
    });
}

// The floor: every number of the numeric block converted, and nothing else.
double BareLoopSeconds(const std::string& text) {
    // Steps over the nine characters of the marker, so the header lines are not converted.
    const std::size_t start = text.find("TILT=NONE") + 9;
    return BestSeconds(30, [&] {
        double sum = 0;
        const char* p = text.data() + start;
        const char* const end = text.data() + text.size();
        while (p < end) {
            while (p < end && (*p == ' ' || *p == '\r' || *p == '\n')) {
                ++p;
            }
            double value = 0;
            const auto result = std::from_chars(p, end, value);
            sum += value;
            // from_chars returns its starting point when it finds no number; moving on by one
            // character keeps the loop from standing still.
            p = result.ptr == p ? p + 1 : result.ptr;
        }
        KeepResult(sum);
    });
}

const TBenchmark reader("IES reader", [] {
    const std::string text = IesText(181, 73);
    ReportAtMost("reading 181 x 73 values / a bare from_chars loop over them",
                 ReadSeconds(text) / BareLoopSeconds(text), 3);
    const std::string large = IesText(361, 145);
    const double growth = ReadSeconds(large) / ReadSeconds(text);
    const double sizes = static_cast<double>(large.size()) / static_cast<double>(text.size());
    // 361 x 145 values are about 3.96 times 181 x 73. Time in proportion to size gives about 1
    // here, time growing with its square about 4.
    ReportAtMost("time for a file 4 times as large / 4 times the time, by size", growth / sizes, 1.5);
});

} // namespace
