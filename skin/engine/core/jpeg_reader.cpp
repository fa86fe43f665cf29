/*
 * Decodes JPEG data in memory into opaque 32-bit pixels through libjpeg, or reads only the size.
 * Decode holds the state and calls RunDecode, where a fatal libjpeg error returns by longjmp; the
 * decompressor is destroyed before such a failure is raised as GraphicError. JpegStatedSize works
 * without libjpeg and walks the segments itself.
 */
#include "core/jpeg_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

namespace qv::skin {

namespace {

constexpr const char* kJpegErrorPrefix = "JPEG error: ";

// libjpeg reports fatal errors through error_exit, which must not return: it jumps
// back into the decoding function, which cleans up and raises.
struct ErrorManager {
  // Must stay the first member: cinfo.err points at it, and the callbacks cast that pointer back
  // to ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool prematureEnd;
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  // libjpeg gives warnings a level of -1 and trace messages 0 or more; the latter are dropped.
  if (level < 0) {
    // A warning; only data that ends before the image does counts as damage.
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) err->prematureEnd = true;
    cinfo->err->num_warnings++;
  }
}

void OutputMessage(j_common_ptr) {} // nothing goes to stderr

// All state that survives a longjmp lives here, outside the jumping frame's locals.
struct DecodeState {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  TacSkinImage image;
  std::vector<uint8_t> row;
};

[[noreturn]] void Raise(const char* text) {
  throw GraphicError(GraphicError::Kind::InvalidGraphic, std::string(kJpegErrorPrefix) + text);
}

// Returns false with err.message set when libjpeg failed.
bool RunDecode(DecodeState& s, const uint8_t* data, size_t size, bool headerOnly) {
  std::memset(&s.cinfo, 0, sizeof s.cinfo);
  s.cinfo.err = jpeg_std_error(&s.err.pub);
  s.err.pub.error_exit = ErrorExit;
  s.err.pub.emit_message = EmitMessage;
  s.err.pub.output_message = OutputMessage;
  s.err.message[0] = 0;
  s.err.prematureEnd = false;
  // The jump target must be set before jpeg_create_decompress, the first call that can end in
  // ErrorExit.
  if (setjmp(s.err.jump)) return false;
  jpeg_create_decompress(&s.cinfo);
  jpeg_mem_src(&s.cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&s.cinfo, TRUE);
  // Tested on the header's numbers, before any pixel memory is allocated for them.
  if (!ImageSizeAllowed(s.cinfo.image_width, s.cinfo.image_height)) {
    std::snprintf(s.err.message, sizeof s.err.message, "image too large (%u x %u)", s.cinfo.image_width,
                  s.cinfo.image_height);
    return false;
  }
  s.image.Width = int(s.cinfo.image_width);
  s.image.Height = int(s.cinfo.image_height);
  if (headerOnly) return true;

  const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so that last step is done below. Both
  // output formats have four bytes a pixel, on which the row buffer's size depends.
  s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&s.cinfo);
  if (s.cinfo.output_width != s.cinfo.image_width || s.cinfo.output_height != s.cinfo.image_height ||
      s.cinfo.output_components != 4) {
    std::snprintf(s.err.message, sizeof s.err.message, "unexpected output format");
    return false;
  }
  s.image.Pixels.assign(size_t(s.image.Width) * size_t(s.image.Height), 0xFF000000u);
  s.row.resize(size_t(s.image.Width) * 4);
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    const int y = int(s.cinfo.output_scanline);
    JSAMPROW rows[1] = {s.row.data()};
    if (jpeg_read_scanlines(&s.cinfo, rows, 1) != 1) {
      std::snprintf(s.err.message, sizeof s.err.message, "no scan line");
      return false;
    }
    uint32_t* out = s.image.Row(y);
    const uint8_t* in = s.row.data();
    if (cmyk) {
      // Adobe writes inverted CMYK: each sample times K gives the colour.
      for (int x = 0; x < s.image.Width; ++x, in += 4) {
        const uint32_t k = in[3];
        // A sample of 200 with K = 128 gives 200 * 128 / 255 = 100; K = 255 leaves the sample as
        // it is, K = 0 gives black.
        const uint32_t r = in[0] * k / 255, g = in[1] * k / 255, b = in[2] * k / 255;
        out[x] = 0xFF000000u | r << 16 | g << 8 | b;
      }
    } else {
      for (int x = 0; x < s.image.Width; ++x, in += 4)
        out[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
    }
  }
  // When data runs out libjpeg only warns and fills up the rest, so the loop above ends normally.
  // The flag from EmitMessage makes this a failure.
  if (s.err.prematureEnd) {
    std::snprintf(s.err.message, sizeof s.err.message, "premature end of data");
    return false;
  }
  jpeg_finish_decompress(&s.cinfo);
  return true;
}

TacSkinImage Decode(const uint8_t* data, size_t size, bool headerOnly) {
  if (!data || size == 0) Raise("empty data");
  DecodeState state;
  const bool ok = RunDecode(state, data, size, headerOnly);
  // Needed after success, failure and a header-only read alike, and before Raise, which leaves the
  // function.
  jpeg_destroy_decompress(&state.cinfo);
  if (!ok) Raise(state.err.message[0] ? state.err.message : "invalid data");
  // A member of a local is not moved by a plain return, so without std::move the pixels would be
  // copied.
  return std::move(state.image);
}

} // namespace

// Follows the segment lengths from byte 2, behind the start marker, up to the first frame header.
// It raises nothing, and w and h stay untouched when it returns false.
bool JpegStatedSize(const uint8_t* data, size_t size, int64_t& w, int64_t& h) {
  if (!data) return false;
  size_t pos = 2;
  while (pos + 4 <= size && data[pos] == 0xFF) {
    const uint8_t m = data[pos + 1];
    const size_t len = size_t(data[pos + 2]) << 8 | data[pos + 3];
    // C4, C8 and CC lie in the range of the frame headers but are none: Huffman tables, a reserved
    // code and arithmetic coding conditions.
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      if (pos + 9 > size) return false;
      h = int64_t(data[pos + 5]) << 8 | data[pos + 6];
      w = int64_t(data[pos + 7]) << 8 | data[pos + 8];
      return true;
    }
    // After DA comes compressed data, which has no lengths to follow. A length counts its own two
    // bytes, so one under 2 is invalid.
    if (m == 0xDA || len < 2) return false;
    // The marker's two bytes are not part of len: a segment at 2 with len 16 leads to 20.
    pos += 2 + len;
  }
  return false;
}

JpegSize ReadJpegSize(const uint8_t* data, size_t size) {
  const TacSkinImage header = Decode(data, size, true);
  return JpegSize{header.Width, header.Height};
}

TacSkinImage DecodeJpeg(const uint8_t* data, size_t size) { return Decode(data, size, false); }

} // namespace qv::skin
