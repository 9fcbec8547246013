// Text measures from a font file through FreeType, sized the way the window's
// text renderer sizes its font (a point per pixel, ascent and line skip rounded up).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/text_fit.h"

namespace engine {
namespace {

// Rounds a 26.6 fixed-point value (64 units to the pixel) up to a whole pixel: adding 63 and
// clearing the low six bits takes 65 to 128, which is 2 pixels, while 64 stays 1.
float Ceil26(FT_Long value) {
  return static_cast<float>((value + 63) & -64) / 64;
}

// Keeps the fraction, unlike Ceil26: 96 becomes 1.5 pixels.
float Pixels26(FT_Pos value) {
  return static_cast<float>(value) / 64;
}

// FreeType's stream over a stdio file. A face opened by path maps the whole
// file, and the parts of it read stay resident besides the window's own copy of
// the font; read this way, only the tables FreeType keeps take memory.
unsigned long ReadFont(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                       unsigned long count) {
  std::FILE* file = static_cast<std::FILE*>(stream->descriptor.pointer);
  const bool moved = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
  // A count of 0 asks only to move, and takes 0 for success.
  if (count == 0) return moved ? 0 : 1;
  // After a failed seek 0 bytes are reported, which FreeType sees as a short read and so as an
  // error.
  return moved ? std::fread(buffer, 1, count, file) : 0;
}

void CloseFont(FT_Stream stream) {
  std::fclose(static_cast<std::FILE*>(stream->descriptor.pointer));
}

// Measures lines from glyph metrics that are loaded on first use and then cached. The const
// methods change the face's current size and the cache, so calls on one object must not overlap
// between threads.
class FontMeasure : public TextMeasure {
 public:
  explicit FontMeasure(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Seeking to the end gives FreeType the stream size it needs; an empty file is refused here.
    // ReadFont seeks before each read, so the position left behind does not matter.
    if (!file || std::fseek(file, 0, SEEK_END) != 0 || std::ftell(file) <= 0) {
      if (file) std::fclose(file);
      throw std::runtime_error("cannot open font " + path);
    }
    stream_.size = static_cast<unsigned long>(std::ftell(file));
    stream_.descriptor.pointer = file;
    stream_.read = ReadFont;
    stream_.close = CloseFont;
    // A constructor that throws runs no destructor, so each failure releases by hand what was
    // acquired before it.
    if (FT_Init_FreeType(&library_) != 0) {
      std::fclose(file);
      throw std::runtime_error("FreeType cannot start");
    }
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream_;
    // The face closes the stream, also when it cannot be opened.
    if (FT_Open_Face(library_, &args, 0, &face_) != 0) {
      FT_Done_FreeType(library_);
      throw std::runtime_error("cannot open font " + path);
    }
  }
  ~FontMeasure() override {
    // The face goes before its library. Ending it closes the file through CloseFont, which still
    // needs stream_; members outlive the destructor's body.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FontMeasure(const FontMeasure&) = delete;
  FontMeasure& operator=(const FontMeasure&) = delete;

  LineExtent Line(std::string_view text, int pixelSize) const override {
    LineExtent line;
    // NextCodePoint moves i on, so the loop has no step of its own.
    for (std::size_t i = 0; i < text.size();) {
      const Glyph& g = GlyphOf(NextCodePoint(text, i), pixelSize);
      // A glyph without ink, such as a space, only advances the pen. The first inked glyph sets
      // all four bounds and later ones widen them, with y pointing up: at advance 10, a bearing of
      // 1 and a width of 8 give ink from 11 to 19.
      if (g.width > 0 && g.height > 0) {
        const float left = line.advance + g.bearingX, right = left + g.width;
        const float top = g.bearingY, bottom = g.bearingY - g.height;
        line.inkLeft = line.hasInk ? std::min(line.inkLeft, left) : left;
        line.inkRight = line.hasInk ? std::max(line.inkRight, right) : right;
        line.inkTop = line.hasInk ? std::max(line.inkTop, top) : top;
        line.inkBottom = line.hasInk ? std::min(line.inkBottom, bottom) : bottom;
        line.hasInk = true;
      }
      line.advance += g.advance;
    }
    return line;
  }
  float Ascent(int pixelSize) const override {
    // The size must be set first, because y_scale belongs to the face's current size. It turns
    // font units into 26.6 pixels.
    SetSize(pixelSize);
    return Ceil26(FT_MulFix(face_->ascender, face_->size->metrics.y_scale));
  }
  float LineSkip(int pixelSize) const override {
    SetSize(pixelSize);
    return Ceil26(FT_MulFix(face_->height, face_->size->metrics.y_scale));
  }
  float LineHeight(int pixelSize) const override {
    SetSize(pixelSize);
    // The descender is normally negative, so subtracting it adds the part below the baseline: 800
    // and -200 make 1000 units.
    return Ceil26(FT_MulFix(face_->ascender - face_->descender, face_->size->metrics.y_scale));
  }

 private:
  struct Glyph {
    float advance = 0, bearingX = 0, bearingY = 0, width = 0, height = 0;
  };

  void SetSize(int pixelSize) const {
    if (pixelSize == size_) return;
    // A width of 0 means the same as the height, and a resolution of 0 means 72 dpi, where a point
    // is a pixel. Size 20 is passed as 1280.
    FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0);
    size_ = pixelSize;
  }

  const Glyph& GlyphOf(char32_t cp, int pixelSize) const {
    // The size fills the upper 32 bits and the code point the lower, so the same character at two
    // sizes has two entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    SetSize(pixelSize);
    Glyph g;
    if (FT_Load_Char(face_, cp, FT_LOAD_DEFAULT) == 0) {
      const FT_Glyph_Metrics& m = face_->glyph->metrics;
      g = {Pixels26(face_->glyph->advance.x), Pixels26(m.horiBearingX), Pixels26(m.horiBearingY),
           Pixels26(m.width), Pixels26(m.height)};
    }
    // A glyph that failed to load is stored with zero metrics and not tried again. The returned
    // reference survives later insertions, as a rehash of unordered_map does not move its
    // elements.
    return glyphs_.emplace(key, g).first->second;
  }

  // FreeType keeps a pointer to this record while the face is open, so it must stay at one
  // address; the deleted copy operations see to that.
  FT_StreamRec stream_{};
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  mutable int size_ = 0;
  mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

// Measures without a font: each code point counts as half the pixel size wide, so 10 of them at
// size 20 advance 100 pixels, with ink up to 14.
class Estimate : public TextMeasure {
 public:
  LineExtent Line(std::string_view text, int pixelSize) const override {
    LineExtent line;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) NextCodePoint(text, i);
    line.advance = 0.5f * static_cast<float>(pixelSize * count);
    line.hasInk = count > 0;
    line.inkRight = line.advance;
    line.inkTop = 0.7f * static_cast<float>(pixelSize);
    return line;
  }
  float Ascent(int pixelSize) const override { return 0.9f * static_cast<float>(pixelSize); }
  float LineSkip(int pixelSize) const override { return 1.15f * static_cast<float>(pixelSize); }
  float LineHeight(int pixelSize) const override { return 1.15f * static_cast<float>(pixelSize); }
};

}  // namespace

std::unique_ptr<TextMeasure> OpenFontMeasure(const std::string& path) {
  return std::make_unique<FontMeasure>(path);
}

std::unique_ptr<TextMeasure> EstimatedMeasure() {
  return std::make_unique<Estimate>();
}

}  // namespace engine
