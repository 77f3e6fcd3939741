#include "toolkit/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <jpeglib.h>

namespace {

constexpr int Quality = 90;

// The library ends the process on an error unless told otherwise: its error exit jumps back to the compressor's
// set-up with the message, and its warnings and traces go nowhere instead of to standard error.
struct TJpegErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Return;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->Message);
    std::longjmp(errors->Return, 1);
}

void OutputMessage(j_common_ptr) {}

// Everything that a jump may leave behind lives here, outside the frame that set the jump, so no object with a
// destructor is jumped over and no local is changed between the jump's set-up and the jump.
struct TJob {
    jpeg_compress_struct Info;
    TJpegErrors Errors;
    unsigned char* Output = nullptr; // the library's own buffer, grown with malloc
    unsigned long OutputSize = 0;
};

bool Compress(TJob& job, const TPixelRows& pixels) {
    job.Info.err = jpeg_std_error(&job.Errors.Manager);
    job.Errors.Manager.error_exit = ErrorExit;
    job.Errors.Manager.output_message = OutputMessage;
    if (setjmp(job.Errors.Return) != 0) {
        return false;
    }
    jpeg_create_compress(&job.Info);
    jpeg_mem_dest(&job.Info, &job.Output, &job.OutputSize);
    job.Info.image_width = static_cast<JDIMENSION>(pixels.Width);
    job.Info.image_height = static_cast<JDIMENSION>(pixels.Height);
    job.Info.input_components = pixels.BytesPerPixel;
    job.Info.in_color_space = pixels.BytesPerPixel == 4 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(&job.Info);
    jpeg_set_quality(&job.Info, Quality, TRUE);
    job.Info.dct_method = JDCT_ISLOW;
    job.Info.optimize_coding = TRUE;
    // Colour at full resolution, as luminance: thin coloured curves would blur at half.
    for (int component = 0; component < job.Info.num_components; ++component) {
        job.Info.comp_info[component].h_samp_factor = 1;
        job.Info.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&job.Info, TRUE);
    while (job.Info.next_scanline < job.Info.image_height) {
        // The library reads the rows and never writes them, but its type has no const.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.Row(static_cast<int>(job.Info.next_scanline)));
        jpeg_write_scanlines(&job.Info, &row, 1);
    }
    jpeg_finish_compress(&job.Info);
    return true;
}

std::wstring WideMessage(const char* message) {
    std::wstring text = L"JPEG: ";
    for (const char* at = message; *at != '\0'; ++at) {
        text += static_cast<wchar_t>(static_cast<unsigned char>(*at)); // the library's messages are ASCII
    }
    return text;
}

} // namespace

TEncodedPicture EncodeJpeg(const TPixelRows& pixels) {
    // An empty picture goes to the library, which refuses it in its own words.
    if (pixels.Width != 0 && pixels.Height != 0) {
        if (std::wstring problem = CheckPixelRows(pixels); !problem.empty()) {
            return EncodingFailed(std::move(problem));
        }
    }
    TJob job{};
    const bool done = Compress(job, pixels);
    jpeg_destroy_compress(&job.Info);
    TEncodedPicture result;
    try {
        if (done) {
            result.Bytes.assign(job.Output, job.Output + job.OutputSize);
        } else {
            result.Error = WideMessage(job.Errors.Message);
        }
    } catch (const std::bad_alloc&) {
        result = EncodingFailed(L"Not enough memory for the JPEG picture");
    }
    std::free(job.Output);
    return result;
}
