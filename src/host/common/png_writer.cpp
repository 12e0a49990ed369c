#include "host/common/png_writer.h"

#include <png.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "host/common/output_file.h"

namespace host {

namespace {

// libpng would print its own line on standard error before giving up; the
// caller names the path and the reason in one line of its own instead, so
// the failure only keeps errno as the write left it and jumps back.
void KeepError(png_structp png, png_const_charp) {
  int* error = static_cast<int*>(png_get_error_ptr(png));
  if (*error == 0) *error = errno != 0 ? errno : EIO;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

void WritePng(const std::string& path, const pc::Frame& frame) {
  OutputFile file(path);
  // Kept off this function's frame, which the jump back does not restore.
  const auto error = std::make_unique<int>(0);
  errno = 0;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, error.get(), KeepError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    file.Fail(ENOMEM);
  }
  std::vector<uint8_t> row(size_t(frame.width) * 3);
  // libpng reports its errors by jumping back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    file.Fail(*error);
  }
  png_init_io(png, file.Stream());
  png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint32_t rgb = frame.pixels[size_t(y) * frame.width + x];
      row[x * 3 + 0] = static_cast<uint8_t>(rgb >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  file.Close();
}

}  // namespace host
