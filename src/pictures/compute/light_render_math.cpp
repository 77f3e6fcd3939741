#include "pictures/compute/light_render_math.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <emmintrin.h>
#include <limits>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using std::numbers::pi;

double Degrees(double radians) {
    return radians * 180.0 / pi;
}

// The list is searched up to its last angle that is not 0, as tables padded with zeros end there.
int LastNonZero(const TValues& angles) {
    int last = static_cast<int>(angles.size()) - 1;
    while (last > 1 && angles[static_cast<std::size_t>(last)] == 0.0) {
        --last;
    }
    return last;
}

int SymmetryLimit(const TValues& hAngles) {
    const double last = hAngles.back();
    return last <= 90 ? 90 : last <= 180 ? 180 : last <= 270 ? 270 : 360;
}

std::uint8_t ToneChannel(double k, double t) {
    // Negative intensities and nothing at all stay black; the curve would turn them into nonsense or a division by 0.
    if (!(t > 0)) {
        return 0;
    }
    const double value = k * (std::isinf(t) ? 1.0 : t / (t + 1));
    if (!(value > 0)) {
        return 0;
    }
    // lrint rounds halves to even as nearbyint does, without the run-time library's slow save of the FPU state.
    return value >= 255 ? std::uint8_t{255} : static_cast<std::uint8_t>(std::lrint(value));
}

void Shade(const TRenderFrame& frame, double illuminance, std::uint8_t* pixel) {
    // Divided by the maximum first, so that a table near the largest double does not overflow.
    const double v = frame.Imax > 0 ? illuminance / frame.Imax * frame.D2k : 0.0;
    pixel[0] = ToneChannel(frame.K, v * frame.Color.B);
    pixel[1] = ToneChannel(frame.K, v * frame.Color.G);
    pixel[2] = ToneChannel(frame.K, v * frame.Color.R);
    pixel[3] = 0;
}

void Black(std::uint8_t* pixel) {
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
}

// The two planes between which a plane angle lies, with their weights. The table is interpolated as a weighted sum
// throughout, which no huge angle makes overflow.
struct TPlaneBlend {
    const double* Lo = nullptr;
    const double* Hi = nullptr; // null: no light
    double WLo = 0;
    double WHi = 1;
    bool Exact = true;

    double At(std::size_t j) const { return Exact ? Hi[j] : WLo * Lo[j] + WHi * Hi[j]; }
};

TPlaneBlend BlendOf(const tIES& ies, const TPlaneSpot& spot) {
    if (spot.Hi < 0 || (!spot.Exact && spot.Lo < 0)) {
        return {};
    }
    TPlaneBlend blend;
    blend.Hi = ies.Candela[static_cast<std::size_t>(spot.Hi)].data();
    blend.Exact = spot.Exact;
    if (!spot.Exact) {
        const double span = spot.HiAngle - spot.LoAngle;
        blend.Lo = ies.Candela[static_cast<std::size_t>(spot.Lo)].data();
        blend.WLo = (spot.HiAngle - spot.Angle) / span;
        blend.WHi = (spot.Angle - spot.LoAngle) / span;
    }
    return blend;
}

// Linear in the exact direction, bilinear when neither is exact. A located index 0 is exact unless the list starts
// with NaN, which gives no light.
double Interpolate(const tIES& ies, const TPlaneSpot& spot, TAngleSpot vertical, double v) {
    const TPlaneBlend plane = BlendOf(ies, spot);
    if (vertical.Index < 0 || plane.Hi == nullptr || (vertical.Index == 0 && !vertical.Exact)) {
        return 0;
    }
    const std::size_t j = static_cast<std::size_t>(vertical.Index);
    if (vertical.Exact) {
        return plane.At(j);
    }
    const TValues& angles = ies.VAngles;
    const double span = angles[j] - angles[j - 1];
    return plane.At(j - 1) * ((angles[j] - v) / span) + plane.At(j) * ((v - angles[j - 1]) / span);
}

// An angle list prepared for many lookups: a sorted list is searched by halves, starting from the neighbour's answer.
// The answer is the one that the scan from the front gives.
class TAngleList {
public:
    explicit TAngleList(const TValues& values)
        : values_(values.data()), count_(static_cast<int>(values.size())), last_(LastNonZero(values)) {
        sorted_ = !std::isnan(values_[0]);
        for (int i = 1; i < count_ && sorted_; ++i) {
            sorted_ = values_[i - 1] <= values_[i];
        }
    }

    TAngleSpot Locate(double a, int& hint) const {
        // Neighbouring pixels mostly fall into the same interval.
        if (sorted_ && hint > 0 && values_[hint - 1] < a && a <= values_[hint]) {
            return {hint, values_[hint] == a};
        }
        return Search(a, hint);
    }

private:
    TAngleSpot Search(double a, int& hint) const {
        if (std::isnan(a) || a < values_[0]) {
            return {-1, true};
        }
        if (a > values_[last_]) {
            return {-2, false};
        }
        int index = -1;
        if (!sorted_) {
            for (int i = 0; i <= last_ && index < 0; ++i) {
                index = values_[i] >= a ? i : -1;
            }
        } else {
            index = static_cast<int>(std::lower_bound(values_, values_ + last_ + 1, a) - values_);
        }
        if (index < 0) {
            return {-1, true};
        }
        hint = index;
        return {index, values_[index] == a};
    }

    const double* values_;
    int count_;
    int last_;
    bool sorted_ = true;
};

TPlaneSpot NoPlane() {
    return {};
}

TPlaneSpot PlaneFromSpot(const tIES& ies, TAngleSpot spot, double a) {
    const TValues& angles = ies.HAngles;
    if (spot.Index == -2) {
        // A type C table goes round: from its last plane to its first, a turn further on.
        if (ies.PhotType != 1) {
            return NoPlane();
        }
        return {static_cast<int>(angles.size()) - 1, 0, false, a, angles.back(), angles[0] + 360.0};
    }
    if (spot.Index < 0) {
        return NoPlane();
    }
    const int lo = spot.Index - 1;
    return {lo,
            spot.Index,
            spot.Exact,
            a,
            lo >= 0 ? angles[static_cast<std::size_t>(lo)] : 0.0,
            angles[static_cast<std::size_t>(spot.Index)]};
}

// A full type C table that starts after 0 is continued below its first plane by the gap from its last plane.
bool WrapsBelowFirst(const tIES& ies, double a) {
    return ies.PhotType == 1 && !std::isnan(a) && a < ies.HAngles[0] && SymmetryLimit(ies.HAngles) == 360;
}

double VerticalAngle(int photType, bool invert, double x, double y, double d) {
    if (photType == 1) {
        return Degrees(std::acos(y / d));
    }
    const double vertical = Degrees(std::asin(x / d));
    return invert ? -vertical : vertical;
}

double HorizontalAngle(int photType, bool invert, double h, double x, double y) {
    if (photType == 1) {
        return Degrees(std::atan2(h, x));
    }
    const double horizontal = Degrees(std::atan2(h, y));
    return invert ? -horizontal : horizontal;
}

bool Lit(int photType) {
    return photType >= 1 && photType <= 3;
}

double Illuminance(const TRenderFrame& frame, double intensity, double d2, double d) {
    return frame.Wall ? intensity / d2 * frame.H / d : intensity / d2;
}

double PixelX(const TRenderFrame& frame, int column) {
    return (static_cast<double>(frame.Left) + column - frame.HalfWidth + frame.SpotX) * frame.Pitch;
}

double PixelY(const TRenderFrame& frame, int row) {
    return (static_cast<double>(frame.Top) + row - frame.HalfWidth + frame.SpotY) * frame.Pitch;
}

void ReferencePixel(const tIES& ies, const TRenderFrame& frame, int column, int row, std::uint8_t* pixel) {
    const double x = PixelX(frame, column);
    const double y = PixelY(frame, row);
    const double d2 = x * x + y * y + frame.H * frame.H;
    const double d = std::sqrt(d2);
    double intensity = 0;
    if (Lit(frame.PhotType)) {
        const double vertical = VerticalAngle(frame.PhotType, frame.Invert, x, y, d);
        const double horizontal = HorizontalAngle(frame.PhotType, frame.Invert, frame.H, x, y);
        intensity = IntensityAt(ies, vertical, PlaneAngle(ies, frame, horizontal));
    }
    Shade(frame, Illuminance(frame, intensity, d2, d), pixel);
}

// A column or a row of the picture: its coordinate, its square and, where the plane depends on it alone, the plane.
struct TLine {
    double Coordinate = 0;
    double Square = 0;
    TPlaneBlend Plane;
};

// The formula rearranged: per column (type C) or row (types B and A) the plane and its weights, per vertical interval
// the inverse of its width, the illuminance and tone scales folded together, and one division for the three channels.
// Whatever falls outside the ranges where that holds goes the plain way.
class TFastRender {
public:
    TFastRender(const tIES& ies, const TRenderFrame& frame, const TPixelBuffer& buffer)
        : ies_(ies), frame_(frame), buffer_(buffer), vertical_(ies.VAngles), h2_(frame.H * frame.H),
          columns_(static_cast<std::size_t>(buffer.Width)), rows_(static_cast<std::size_t>(buffer.Height)) {
        const bool typeC = frame.PhotType == 1;
        for (int column = 0; column < buffer.Width; ++column) {
            TLine& line = columns_[static_cast<std::size_t>(column)];
            line.Coordinate = PixelX(frame, column);
            line.Square = line.Coordinate * line.Coordinate;
            if (typeC) {
                line.Plane = PlaneOf(HorizontalAngle(1, frame.Invert, frame.H, line.Coordinate, 0));
            }
        }
        for (int row = 0; row < buffer.Height; ++row) {
            TLine& line = rows_[static_cast<std::size_t>(row)];
            line.Coordinate = PixelY(frame, row);
            line.Square = line.Coordinate * line.Coordinate;
            if (!typeC && Lit(frame.PhotType)) {
                line.Plane = PlaneOf(HorizontalAngle(frame.PhotType, frame.Invert, frame.H, 0, line.Coordinate));
            }
        }
        const TValues& angles = ies.VAngles;
        inverseSpans_.assign(angles.size(), 0.0);
        for (std::size_t j = 1; j < angles.size(); ++j) {
            inverseSpans_[j] = 1 / (angles[j] - angles[j - 1]);
        }
        scale_ = (frame.Wall ? frame.H * frame.D2k : frame.D2k) / frame.Imax;
        const TLightColor& c = frame.Color;
        const double strongest = std::max({c.R, c.G, c.B});
        const bool plain = c.R > 0 && c.G > 0 && c.B > 0 && strongest < 1e6 && frame.K > 0 && frame.K < 1e6 &&
                           scale_ > 0 && scale_ < std::numeric_limits<double>::infinity();
        // Below this no product of the one-division tone overflows.
        toneLimit_ = plain ? 1e90 / strongest : 0.0;
    }

    void Rows(int first, int end) const {
        for (int row = first; row < end; ++row) {
            std::uint8_t* out = buffer_.Bits + buffer_.Stride * row;
            const TLine& line = rows_[static_cast<std::size_t>(row)];
            if (!Lit(frame_.PhotType) || !(frame_.Imax > 0)) {
                std::fill(out, out + 4 * static_cast<std::ptrdiff_t>(buffer_.Width), std::uint8_t{0});
            } else if (frame_.PhotType == 1) {
                Row<true>(line, out);
            } else {
                Row<false>(line, out);
            }
        }
    }

private:
    TPlaneBlend PlaneOf(double horizontal) const {
        return BlendOf(ies_, LocatePlane(ies_, PlaneAngle(ies_, frame_, horizontal)));
    }

    template <bool TypeC>
    void Row(const TLine& row, std::uint8_t* out) const {
        if (!TypeC && row.Plane.Hi == nullptr) {
            std::fill(out, out + 4 * static_cast<std::ptrdiff_t>(buffer_.Width), std::uint8_t{0});
            return;
        }
        int hint = 0;
        for (int column = 0; column < buffer_.Width; ++column, out += 4) {
            const TLine& line = columns_[static_cast<std::size_t>(column)];
            const TPlaneBlend& plane = TypeC ? line.Plane : row.Plane;
            if (TypeC && plane.Hi == nullptr) {
                Black(out);
                continue;
            }
            const double d2 = line.Square + row.Square + h2_;
            const double d = std::sqrt(d2);
            const double v = TypeC ? Degrees(std::acos(row.Coordinate / d))
                                   : VerticalAngle(frame_.PhotType, frame_.Invert, line.Coordinate, 0, d);
            const double intensity = Intensity(plane, vertical_.Locate(v, hint), v);
            ShadeFast(intensity, d2, d, out);
        }
    }

    double Intensity(const TPlaneBlend& plane, TAngleSpot vertical, double v) const {
        if (vertical.Index < 0 || (vertical.Index == 0 && !vertical.Exact)) {
            return 0;
        }
        const std::size_t j = static_cast<std::size_t>(vertical.Index);
        const double upper = plane.At(j);
        if (vertical.Exact) {
            return upper;
        }
        const double lower = plane.At(j - 1);
        return lower * ((ies_.VAngles[j] - v) * inverseSpans_[j]) +
               upper * ((v - ies_.VAngles[j - 1]) * inverseSpans_[j]);
    }

    void ShadeFast(double intensity, double d2, double d, std::uint8_t* out) const {
        const double v = intensity * scale_ / (frame_.Wall ? d2 * d : d2);
        if (!(v > 0) && toneLimit_ > 0) {
            Black(out);
            return;
        }
        if (!(v < toneLimit_)) {
            Shade(frame_, Illuminance(frame_, intensity, d2, d), out);
            return;
        }
        const TLightColor& c = frame_.Color;
        const double tR = v * c.R, tG = v * c.G, tB = v * c.B;
        const double pR = tR + 1, pG = tG + 1, pB = tB + 1;
        const double k = frame_.K / (pR * pG * pB);
        out[0] = Channel(tB * pR * pG * k);
        out[1] = Channel(tG * pR * pB * k);
        out[2] = Channel(tR * pG * pB * k);
        out[3] = 0;
    }

    // The processor's own conversion rounds halves to even, as lrint does, without a call.
    static std::uint8_t Channel(double value) {
        return value >= 255 ? std::uint8_t{255} : static_cast<std::uint8_t>(_mm_cvtsd_si32(_mm_set_sd(value)));
    }

    const tIES& ies_;
    const TRenderFrame& frame_;
    const TPixelBuffer& buffer_;
    TAngleList vertical_;
    double h2_;
    std::vector<TLine> columns_;
    std::vector<TLine> rows_;
    std::vector<double> inverseSpans_;
    double scale_ = 0;
    double toneLimit_ = 0;
};

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

bool CanRenderTable(const tIES& ies) {
    if (ies.Invalid || ies.VAngles.empty() || ies.HAngles.empty() || ies.Candela.size() != ies.HAngles.size()) {
        return false;
    }
    return std::all_of(ies.Candela.begin(), ies.Candela.end(),
                       [&](const TValues& row) { return row.size() == ies.VAngles.size(); });
}

double TableMaximum(const tIES& ies) {
    double maximum = 0.0;
    for (const TValues& row : ies.Candela) {
        for (const double value : row) {
            maximum = value > maximum ? value : maximum;
        }
    }
    return maximum;
}

TRenderFrame PrepareRenderFrame(const tIES& ies, const TRenderView& view) {
    TRenderFrame frame;
    frame.PhotType = ies.PhotType;
    frame.Invert = view.Invert;
    frame.Wall = view.Wall;
    frame.Imax = TableMaximum(ies);
    const double d = view.Brightness / 10.0 * view.Exposure;
    frame.D2k = d * d * 1000;
    frame.K = 420 * d / 4 / pi * 2;
    const bool planeInTable = view.PlaneIndex >= 0 && static_cast<std::size_t>(view.PlaneIndex) < ies.HAngles.size();
    frame.Rotation = planeInTable ? ies.HAngles[static_cast<std::size_t>(view.PlaneIndex)] : 0.0;
    frame.HalfWidth = (static_cast<double>(view.ViewRect.Right) - view.ViewRect.Left) / 2;
    const double span = static_cast<double>(view.ZoomMax) + 1 - view.Zoom;
    if (view.Wall) {
        frame.H = view.Distance;
        frame.Pitch = span / frame.HalfWidth;
    } else {
        frame.H = static_cast<double>(view.Distance) * view.FogFactor;
        frame.Pitch = span / frame.HalfWidth * view.FogFactor;
    }
    frame.SpotX = view.SpotX;
    frame.SpotY = view.SpotY;
    if (!ies.HAngles.empty()) {
        frame.SymmetryLimit = SymmetryLimit(ies.HAngles);
        frame.StartsAt90 = ies.HAngles[0] == 90;
        frame.Stored = StoredPart(ies.HAngles);
        frame.FirstPlane = ies.HAngles[0];
    }
    frame.Color = view.LightColor;
    frame.Left = view.DrawRect.Left;
    frame.Top = view.DrawRect.Top;
    return frame;
}

double Fold(int limit, bool startsAt90, double angle) {
    // One remainder brings any angle into 0..360; NaN and infinities come out as NaN, which no list holds.
    double a = std::fmod(angle, 360.0);
    if (a < 0) {
        a += 360.0;
    }
    if (limit == 90 || limit == 180) {
        // Mirroring at the limit again and again repeats with a period of twice the limit.
        const double period = 2.0 * limit;
        const double m = std::fmod(a, period);
        return m <= limit ? m : period - m;
    }
    if (limit == 270 && startsAt90) {
        if (a <= 270) {
            return a < 90 ? 180 - a : a;
        }
        return 540 - a;
    }
    return a;
}

TAngleSpot LocateAngle(const TValues& angles, double angle) {
    if (angles.empty() || std::isnan(angle) || angle < angles[0]) {
        return {-1, true};
    }
    if (angle > angles[static_cast<std::size_t>(LastNonZero(angles))]) {
        return {-2, false};
    }
    for (std::size_t i = 0; i < angles.size(); ++i) {
        if (angles[i] >= angle) {
            return {static_cast<int>(i), angles[i] == angle};
        }
    }
    return {-1, true};
}

TPlaneSpot LocatePlane(const tIES& ies, double planeAngle) {
    if (ies.HAngles.size() == 1) {
        // A single plane stands for every plane.
        return {-1, 0, true, planeAngle, 0.0, ies.HAngles[0]};
    }
    if (ies.HAngles.empty()) {
        return NoPlane();
    }
    double a = planeAngle;
    TAngleSpot spot = LocateAngle(ies.HAngles, a);
    if (spot.Index == -1 && WrapsBelowFirst(ies, a)) {
        a += 360.0;
        spot = LocateAngle(ies.HAngles, a);
    }
    return PlaneFromSpot(ies, spot, a);
}

double PlaneAngle(const tIES& ies, const TRenderFrame& frame, double horizontal) {
    const double a = horizontal - frame.Rotation;
    switch (frame.PhotType) {
    case 1:
        // A quarter or a half is unfolded as the EULUMDAT writer unfolds it, from whatever angle it starts; for one
        // that starts at 0 (or a half at 90) that is the fold at its limit.
        if (frame.Stored != TStoredPart::Other) {
            return MirroredIntoStored(frame.Stored, frame.FirstPlane, frame.Invert ? a + 180 : a);
        }
        return Fold(frame.SymmetryLimit, frame.StartsAt90, frame.Invert ? a + 180 : a);
    case 2:
    case 3:
        // A table that starts at 0 or above holds one side, and the other side mirrors it.
        return !ies.HAngles.empty() && ies.HAngles[0] >= 0 ? std::fabs(a) : a;
    default:
        return horizontal;
    }
}

double IntensityAt(const tIES& ies, double vertical, double planeAngle) {
    return Interpolate(ies, LocatePlane(ies, planeAngle), LocateAngle(ies.VAngles, vertical), vertical);
}

void RenderPixelsReference(const tIES& ies, const TRenderFrame& frame, const TPixelBuffer& buffer) {
    for (int column = 0; column < buffer.Width; ++column) {
        for (int row = 0; row < buffer.Height; ++row) {
            ReferencePixel(ies, frame, column, row, buffer.Bits + buffer.Stride * row + 4 * column);
        }
    }
}

void RenderPixels(const tIES& ies, const TRenderFrame& frame, const TPixelBuffer& buffer, unsigned threads) {
    if (buffer.Bits == nullptr || buffer.Width <= 0 || buffer.Height <= 0) {
        return;
    }
    const TFastRender render(ies, frame, buffer);
    const int height = buffer.Height;
    threads = std::clamp(threads, 1u, static_cast<unsigned>(height));
    if (threads == 1) {
        render.Rows(0, height);
        return;
    }
    // Workers take small bands in turn, so that a band of black rows does not leave one of them idle.
    const int band = std::clamp(height / static_cast<int>(threads * 8), 1, 16);
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int first = next.fetch_add(band); first < height; first = next.fetch_add(band)) {
            render.Rows(first, std::min(first + band, height));
        }
    };
    std::vector<std::thread> workers;
    try {
        for (unsigned i = 1; i < threads; ++i) {
            workers.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // Fewer workers only take longer.
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

unsigned RenderThreads(std::int64_t pixels) {
    constexpr std::int64_t pixelsPerThread = 65536;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp<std::int64_t>(pixels / pixelsPerThread, 1, std::min(cores, 16u)));
}

void FuzzRenderPixels(const tIES& ies) {
    if (!CanRenderTable(ies)) {
        return;
    }
    struct TCase {
        bool Wall;
        bool Invert;
        int PlaneIndex;
        int Zoom;
        int SpotX;
        int SpotY;
        int Distance;
        TPixelRect DrawRect;
        TPixelRect ViewRect;
        unsigned Threads;
    };
    constexpr TPixelRect whole{0, 0, 7, 5};
    const int last = static_cast<int>(ies.HAngles.size()) - 1;
    const TCase cases[] = {
        {true, false, 0, DefaultZoom, 0, 0, DefaultDistance, whole, whole, 1},
        {false, false, 0, DefaultZoom, 0, 0, DefaultDistance, whole, whole, 1},
        {true, true, last, 1, 2, -1, 1, whole, whole, 2},
        {false, true, last / 2, 100, -3, 2, 100, whole, whole, 1},
        {true, false, last + 1, 99, 0, 3, 3, {2, 1, 9, 6}, {0, 0, 11, 11}, 1},
        {true, false, -1, DefaultZoom, 1 << 30, -(1 << 30), DefaultDistance, whole, {0, 0, 1, 1}, 1},
        {false, false, 0, 0, 0, 0, 0, whole, {3, 3, 3, 3}, 1},
    };
    constexpr int width = 7;
    constexpr int height = 5;
    constexpr std::ptrdiff_t stride = width * 4 + 8; // padding at every row's end must stay as it was
    constexpr std::size_t guard = 16;
    constexpr std::uint8_t pattern = 0xA5;
    for (const TCase& c : cases) {
        TRenderView view;
        view.Wall = c.Wall;
        view.Invert = c.Invert;
        view.PlaneIndex = c.PlaneIndex;
        view.Zoom = c.Zoom;
        view.SpotX = c.SpotX;
        view.SpotY = c.SpotY;
        view.Distance = c.Distance;
        view.DrawRect = c.DrawRect;
        view.ViewRect = c.ViewRect;
        const TRenderFrame frame = PrepareRenderFrame(ies, view);
        std::vector<std::uint8_t> fast(2 * guard + stride * height, pattern);
        std::vector<std::uint8_t> reference = fast;
        RenderPixels(ies, frame, {fast.data() + guard, width, height, stride}, c.Threads);
        RenderPixelsReference(ies, frame, {reference.data() + guard, width, height, stride});
        for (std::size_t i = 0; i < fast.size(); ++i) {
            const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(guard);
            const bool inPixel = offset >= 0 && offset < stride * height && offset % stride < width * 4;
            if (!inPixel) {
                Require(fast[i] == pattern && reference[i] == pattern);
            } else if (offset % 4 == 3) {
                Require(fast[i] == 0 && reference[i] == 0);
            } else {
                Require(std::abs(fast[i] - reference[i]) <= 1);
                Require(Lit(ies.PhotType) || fast[i] == 0);
            }
        }
    }
}
