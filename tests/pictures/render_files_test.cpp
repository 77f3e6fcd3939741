/*
 * Saves pictures of one computed light as PNG, BMP and JPEG and reads the files back, by fixed
 * header offsets and, for 8-bit PNG, through a decoder. The expected pixels come from the
 * reference renderer, run on the same parameters as the saver. Further tests cover a part of a
 * picture, parameters that must be refused, and the step that turns a render on black into colour
 * with alpha.
 */
#include "light_tables.h"

#include "core/results.h"
#include "pictures/render_files.h"
#include "support/scratch_folder.h"
#include "toolkit/png_reader.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

// The intensity is 2000 at h 0, v 0 and 1190 at h 90, v 90. The h term makes the planes differ, so
// the table is not the same all round.
tIES Downlight() {
    return LightTable(1, Angles(0, 90, 5), Angles(0, 90, 15), [](double h, double v) { return 2000 - 10 * v + h; });
}

// Distance is changed after MakeRenderParams has filled the structure; set before, it could be
// overwritten.
TRenderParams Params(const RECT& rect) {
    TRenderParams params;
    MakeRenderParams(Downlight(), rect, nullptr, nullptr, nullptr, nullptr, params);
    params.Distance = 3; // brighter, so that part of the picture reaches 255
    return params;
}

// The size comes from DrawRect, not from the rectangle given to MakeRenderParams, so a strip is
// compared at the strip's own size.
TTestPixels Reference(const TRenderParams& params) {
    TTestPixels pixels(params.DrawRect.right - params.DrawRect.left, params.DrawRect.bottom - params.DrawRect.top);
    RenderPixelsReference(params.Ies, PrepareRenderFrame(params.Ies, RenderViewOf(params)), pixels.Buffer());
    return pixels;
}

// PNG and JPEG store numbers with the highest byte first.
std::uint32_t Big32(const std::string& bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        // The step through uint8_t matters where char is signed: 0xFF would otherwise widen to
        // 0xFFFFFFFF and spoil the other bytes of the sum.
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// BMP stores the lowest byte first, so the loop runs from the last byte back: the bytes 65 00
// (hex) with count 2 give 0x0065, which is 101.
std::uint32_t Little(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

TDecodedPng Decode(const std::string& bytes) {
    return DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The render is drawn once, since neither depth nor transparency enters the reference; each of the
// four files is held against that one picture.
TEST(RenderFiles, PngOfEightAndSixteenBitsWithAndWithoutAlpha) {
    const TScratchFolder folder;
    const TRenderParams params = Params({0, 0, 90, 70});
    const TTestPixels render = Reference(params);
    for (const int depth : {8, 16}) {
        for (const bool transparent : {false, true}) {
            TRenderParams own = params;
            own.Transparent = transparent;
            const std::wstring path =
                folder.Path(L"light" + std::to_wstring(depth) + (transparent ? L"a.png" : L".png"));
            TResultPair result;
            SaveRenderPng(path, own, depth, result);
            ASSERT_EQ(result.ErrorCode, 0);
            ASSERT_EQ(result.SystemCode, 0u);
            const std::string bytes = FileBytes(path);
            // The PNG signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13,
            // checksum 4. Hence the type stands at 12, the width at 16, the height at 20, the
            // depth at 24 and the colour type at 25.
            ASSERT_GT(bytes.size(), 33u);
            EXPECT_EQ(bytes.substr(12, 4), "IHDR");
            EXPECT_EQ(Big32(bytes, 16), 90u);
            EXPECT_EQ(Big32(bytes, 20), 70u);
            EXPECT_EQ(bytes[24], depth);
            EXPECT_EQ(bytes[25], transparent ? 6 : 2); // RGB with or without alpha
            if (depth == 16) {
                continue; // the writer's own tests check its samples
            }
            const TDecodedPng png = Decode(bytes);
            ASSERT_TRUE(png) << png.Error;
            int opaque = 0, clear = 0;
            for (int y = 0; y < 70; ++y) {
                for (int x = 0; x < 90; ++x) {
                    const std::uint8_t* got = png.Pixels.data() + (y * 90 + x) * 4;
                    const std::uint8_t* rendered = render.At(x, y);
                    if (!transparent) {
                        ASSERT_EQ(RGB(got[2], got[1], got[0]), RGB(rendered[2], rendered[1], rendered[0]));
                        continue;
                    }
                    // The default light's strongest channel is red; laid over black the picture is the render.
                    ASSERT_EQ(got[3], rendered[2]) << x << "," << y;
                    // A stored channel is rounded by at most 0.5, and multiplying by alpha / 255
                    // cannot enlarge that error. A rendered 60 under alpha 120 is stored as 127.5
                    // rounded to 128, and 128 * 120 / 255 gives 60.24, within the limit.
                    for (int channel = 0; channel < 3; ++channel) {
                        ASSERT_NEAR(got[channel] * got[3] / 255.0, rendered[channel], 0.5) << x << "," << y;
                    }
                    opaque += got[3] == 255;
                    clear += got[3] == 0;
                }
            }
            // Both ends of the alpha range must occur, or the comparison above would have missed
            // the full-strength and the fully transparent case. The short distance set in Params
            // is what brings red up to 255.
            if (transparent) {
                EXPECT_GT(opaque, 0);
                EXPECT_GT(clear, 0);
            }
        }
    }
}

TEST(RenderFiles, BmpAndJpeg) {
    const TScratchFolder folder;
    const TRenderParams params = Params({0, 0, 101, 37});
    TResultPair result;
    SaveRenderBmp(folder.Path(L"light.bmp"), params, result);
    EXPECT_EQ(result.ErrorCode, 0);
    EXPECT_EQ(result.SystemCode, 0u);
    const std::string bmp = folder.Read(L"light.bmp");
    // BMP rows are padded to a multiple of four bytes: 101 pixels need 303, and (303 + 3) / 4 * 4
    // gives 304.
    const std::size_t rowBytes = (101 * 3 + 3) / 4 * 4;
    // The pixels follow a 14-byte file header and a 40-byte info header, so the whole file is 54 +
    // 304 * 37 = 11302 bytes.
    ASSERT_EQ(bmp.size(), 54 + rowBytes * 37);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(Little(bmp, 18, 4), 101u);
    // A positive height marks the rows as stored from the bottom up, which the pixel check below
    // relies on.
    EXPECT_EQ(Little(bmp, 22, 4), 37u);
    EXPECT_EQ(Little(bmp, 28, 2), 24u);
    // The bottom row comes first; its middle pixel is the render's.
    const TTestPixels render = Reference(params);
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[54 + 50 * 3 + 2]), render.Red(50, 36));

    SaveRenderJpeg(folder.Path(L"light.jpg"), params, result);
    EXPECT_EQ(result.ErrorCode, 0);
    EXPECT_EQ(result.SystemCode, 0u);
    const std::string jpeg = folder.Read(L"light.jpg");
    ASSERT_GT(jpeg.size(), 200u);
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    // FF C0 opens the baseline frame header: marker 2 bytes, length 2, precision 1, height 2,
    // width 2.
    const std::size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // Reading from frame + 3 takes in the low byte of the length, which the mask drops; precision
    // 8 and height 37 remain as 0x080025.
    EXPECT_EQ(Big32(jpeg, frame + 3) & 0xFFFFFF, 8u << 16 | 37u); // precision and height
    EXPECT_EQ(Big32(jpeg, frame + 7) >> 16, 101u);                // width
}

TEST(RenderFiles, AStripIsSavedAtItsOwnSize) {
    const TScratchFolder folder;
    TRenderParams params = Params({0, 0, 80, 80});
    // The view was made for 80 by 80 and only the drawn part shrinks, to 70 - 30 = 40 by 60 - 30 =
    // 30 pixels.
    params.DrawRect = {30, 30, 70, 60};
    TResultPair result;
    SaveRenderPng(folder.Path(L"strip.png"), params, 8, result);
    ASSERT_EQ(result.ErrorCode, 0);
    const TDecodedPng png = Decode(folder.Read(L"strip.png"));
    ASSERT_EQ(png.Width, 40);
    ASSERT_EQ(png.Height, 30);
    const TTestPixels render = Reference(params);
    int lit = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(png.Pixels[static_cast<std::size_t>(y * 40 + x) * 4 + 2], render.Red(x, y)) << x << "," << y;
            lit += render.Red(x, y) > 0;
        }
    }
    // Guards against a comparison of black with black: more than 100 of the 1200 pixels must carry
    // red.
    EXPECT_GT(lit, 100);
}

TEST(RenderFiles, FailuresWriteNoFile) {
    const TScratchFolder folder;
    struct TCase {
        const char* Name;
        void (*Change)(TRenderParams&);
        std::int32_t Code;
    };
    // Each change is applied to otherwise valid parameters, so the expected code can come only
    // from that change.
    const TCase cases[] = {
        {"type A", [](TRenderParams& p) { p.Ies.PhotType = 3; }, ErrorCodes::RenderUnsupported},
        {"invalid", [](TRenderParams& p) { p.Ies.Invalid = true; }, ErrorCodes::RenderUnsupported},
        {"empty", [](TRenderParams& p) { p.DrawRect.bottom = 0; }, ErrorCodes::RenderBitmap},
        {"too large for memory",
         [](TRenderParams& p) {
             // At four bytes a pixel this would be 4,096,000,000 bytes.
             p.DrawRect = {0, 0, 32000, 32000};
         },
         ErrorCodes::RenderBitmap},
        {"larger than any picture",
         [](TRenderParams& p) {
             // Only 200,000 pixels, so it is the width and not the amount of memory that must be
             // refused.
             p.DrawRect = {0, 0, 100000, 2};
         },
         ErrorCodes::RenderBitmap},
    };
    for (const TCase& c : cases) {
        TRenderParams params = Params({0, 0, 20, 20});
        c.Change(params);
        for (const wchar_t* name : {L"failed.png", L"failed.bmp", L"failed.jpg"}) {
            TResultPair result;
            const std::wstring path = folder.Path(name);
            const std::wstring type(name);
            if (type.ends_with(L".png")) {
                SaveRenderPng(path, params, 16, result);
            } else if (type.ends_with(L".bmp")) {
                SaveRenderBmp(path, params, result);
            } else {
                SaveRenderJpeg(path, params, result);
            }
            EXPECT_EQ(result.ErrorCode, c.Code) << c.Name;
            // A refusal shows in ErrorCode alone; SystemCode is kept for failures of the system,
            // as in the missing folder below.
            EXPECT_EQ(result.SystemCode, 0u) << c.Name;
            EXPECT_FALSE(folder.Has(name)) << c.Name;
        }
    }
    TResultPair result;
    SaveRenderBmp(folder.Path(L"no such folder\\light.bmp"), Params({0, 0, 20, 20}), result);
    EXPECT_EQ(result.ErrorCode, 0);
    EXPECT_NE(result.SystemCode, 0u);
}

TEST(RenderFiles, AlphaFollowsTheStrongestChannelOfTheLight) {
    struct TCase {
        BYTE R, G, B;
        int Channel; // byte of the pixel that becomes alpha: 0 blue, 1 green, 2 red
    };
    // Where channels tie for strongest, red goes before green and green before blue: 200, 200, 100
    // picks red, while 100, 200, 200 picks green.
    const TCase cases[] = {
        {255, 236, 195, 2}, {200, 200, 100, 2}, {100, 200, 200, 1}, {100, 150, 200, 0},
        {200, 150, 200, 2}, {50, 200, 100, 1},  {0, 0, 0, 2},       {90, 90, 90, 2},
    };
    for (const TCase& c : cases) {
        // The three values differ, so the resulting alpha tells which channel was taken.
        const std::uint8_t bgr[3] = {10, 20, 40};
        std::uint8_t pixel[4] = {bgr[0], bgr[1], bgr[2], 0};
        ApplyRenderAlpha({pixel, 1, 1, 4}, ColorToLightColor(RGB(c.R, c.G, c.B)));
        EXPECT_EQ(pixel[3], bgr[c.Channel]) << int(c.R) << "," << int(c.G) << "," << int(c.B);
    }

    // Black becomes transparent white, full strength keeps its colour, and the rest is scaled by 255 / alpha with
    // halves to even: 255 / 120 is 2.125 exactly.
    std::uint8_t pixels[] = {0, 0, 0, 9, 30, 200, 255, 9, 10, 60, 120, 9, 68, 60, 120, 9};
    // The 9s in the alpha bytes must be overwritten. At alpha 120 the third pixel's 10 becomes
    // 21.25 and so 21, its 60 becomes 127.5 and so 128; the fourth pixel's 68 becomes 144.5 and so
    // 144.
    ApplyRenderAlpha({pixels, 4, 1, 16}, DefaultLightColor);
    const std::uint8_t expected[] = {255, 255, 255, 0, 30, 200, 255, 255, 21, 128, 255, 120, 144, 128, 255, 120};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pixels[i], expected[i]) << i;
    }
}

} // namespace
