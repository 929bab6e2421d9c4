/*
 * Turns the registered drawings into files under one root folder: single pictures, packed sheets
 * with their plist, character strips, bitmap fonts and text documents. A picture is rendered onto
 * a fresh cairo surface, which then goes to the PNG or JPEG writer. For a sheet, the rectangles
 * found by the packer place the frames in the texture and also fill the plist, so the two agree.
 * Names and sizes of pictures and frames are checked before the first write. After that each step
 * reports failure by returning false, and the run stops there with the files already written left
 * in place.
 */
#include "Output.h"

#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace artgen {

namespace {

// Lets unique_ptr drop the cairo reference, so a surface is also released on an early return.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Cairo clears a new image surface, so pixels that a picture leaves undrawn stay transparent.
Surface newSurface(int w, int h)
{
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

Surface render(const Picture& picture)
{
    Surface surface = newSurface(picture.width, picture.height);
    cairo_t* cr = cairo_create(surface.get());
    Paint paint(cr, picture.width, picture.height);
    picture.draw(paint);
    cairo_destroy(cr);
    // Pending drawing has to reach the pixel memory before writeJpeg reads it directly.
    cairo_surface_flush(surface.get());
    return surface;
}

bool makeParent(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // create_directories also returns false when the folder already exists, so the error code
    // decides here, not the return value.
    if (ec)
        std::fprintf(stderr, "artgen: cannot make the folder \"%s\": %s\n", file.parent_path().c_str(),
                     ec.message().c_str());
    return !ec;
}

bool writePng(cairo_surface_t* surface, const std::filesystem::path& file)
{
    if (!makeParent(file))
        return false;
    if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write \"%s\"\n", file.c_str());
        return false;
    }
    return true;
}

/// JPEG has no alpha: the picture is laid on black, which the backgrounds never show through.
bool writeJpeg(cairo_surface_t* surface, const std::filesystem::path& file)
{
    if (!makeParent(file))
        return false;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The JPEG writer takes no stride, so the rows are repacked here without gaps, three bytes per
    // pixel.
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t px;
            // A surface row may be longer than w * 4 bytes, so its start comes from the stride.
            // The pixel is one 32-bit word in the machine's own byte order with alpha in the top
            // byte, hence the copy into an integer and the shifts below.
            std::memcpy(&px, data + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4, 4);
            unsigned char* out = &rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
            // Cairo stores colours already multiplied by alpha, so leaving alpha out is the same
            // as laying the pixel on black: half-transparent white, stored as 0x80808080, comes
            // out as 128, 128, 128.
            out[0] = (px >> 16) & 0xff;
            out[1] = (px >> 8) & 0xff;
            out[2] = px & 0xff;
        }
    if (!stbi_write_jpg(file.c_str(), w, h, 3, rgb.data(), 90)) {
        std::fprintf(stderr, "artgen: cannot write \"%s\"\n", file.c_str());
        return false;
    }
    return true;
}

bool writeText(const std::filesystem::path& file, const std::string& text)
{
    if (!makeParent(file))
        return false;
    // Binary mode keeps the line ends exactly as they are in the text.
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a failure that shows up this late, such as a full disk, is
    // still caught by the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "artgen: cannot write \"%s\"\n", file.c_str());
        return false;
    }
    return true;
}

// The picture's name is its path below the root, and its extension picks the format. The match is
// exact: ".jpg" gives a JPEG, anything else, ".JPG" included, a PNG.
bool writeFile(const Picture& picture, const std::filesystem::path& root)
{
    Surface surface = render(picture);
    std::filesystem::path file = root / picture.name;
    return file.extension() == ".jpg" ? writeJpeg(surface.get(), file) : writePng(surface.get(), file);
}

// Clear pixels on each side of a frame, so that smooth scaling does not pull in colour from a
// neighbour. writeSheet adds it to the rectangles, and sheetPlist must skip the same amount.
constexpr int padding = 2;
// The largest texture every phone takes.
constexpr int maxTexture = 2048;

/// Packs into the smallest power-of-two width (from 64) whose height stays within the width: sheets
/// stay near square, which every texture size limit likes.
bool pack(std::vector<stbrp_rect>& rects, int& width, int& height)
{
    for (width = 64; width <= maxTexture; width *= 2) {
        const int limit = width;
        // stb_rect_pack works in this memory for the whole attempt. With at least as many nodes as
        // the width it need not round the rectangle widths up.
        std::vector<stbrp_node> nodes(std::size_t(width) + 1);
        stbrp_context context;
        stbrp_init_target(&context, width, limit, nodes.data(), int(nodes.size()));
        // A result of 1 means that each rectangle found a place. A failed try does no harm,
        // because the next width packs them afresh and overwrites the positions.
        if (stbrp_pack_rects(&context, rects.data(), int(rects.size())) == 1) {
            // Only the width is a power of two; the height is cut to the lowest edge in use. Two
            // 44 x 34 rectangles side by side give a height of 34 and not 128. Starting from 1
            // keeps the height valid for a sheet without frames.
            height = 1;
            for (const stbrp_rect& r : rects)
                height = std::max(height, int(r.y + r.h));
            return true;
        }
    }
    return false;
}

// Gives the bare file name, so "ui/icons.plist" becomes "icons.png". The plist refers to its
// texture this way, and writeSheet puts the folder back when it saves the image.
std::string textureName(const std::string& plist)
{
    std::filesystem::path p(plist);
    return p.stem().string() + ".png";
}

// Expects rects[i] to belong to sheet.frames[i], as writeSheet sets them up. Frames are neither
// trimmed nor turned, so the offset is zero and the source rectangle covers the full size.
std::string sheetPlist(const Sheet& sheet, const std::vector<stbrp_rect>& rects, int width, int height)
{
    // The map sorts the entries by name, so the plist does not depend on the order in which frames
    // were added. The index still leads back to the frame and its rectangle.
    std::map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < sheet.frames.size(); ++i)
        byName[sheet.frames[i].name] = i;
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (const auto& [name, i] : byName) {
        const Picture& f = sheet.frames[i];
        const stbrp_rect& r = rects[i];
        // The packed rectangle includes the padding but the listed frame does not: a rectangle at
        // 0,0 is written as a frame at 2,2.
        o << "\t\t<key>" << name << "</key>\n\t\t<dict>\n"
          << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << r.x + padding << "," << r.y + padding << "},{" << f.width
          << "," << f.height << "}}</string>\n"
          << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
          << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
          << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{" << f.width << "," << f.height
          << "}}</string>\n"
          << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << f.width << "," << f.height << "}</string>\n"
          << "\t\t</dict>\n";
    }
    const std::string texture = textureName(sheet.plist);
    o << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
      << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
      << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << texture << "</string>\n"
      << "\t\t<key>size</key>\n\t\t<string>{" << width << "," << height << "}</string>\n"
      << "\t\t<key>textureFileName</key>\n\t\t<string>" << texture << "</string>\n"
      << "\t</dict>\n</dict>\n</plist>\n";
    return o.str();
}

bool writeSheet(const Sheet& sheet, const std::filesystem::path& root)
{
    std::vector<stbrp_rect> rects(sheet.frames.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        rects[i].id = int(i);
        // A 40 x 30 frame asks for 44 x 34, which leaves at least 4 clear pixels between two
        // frames.
        rects[i].w = sheet.frames[i].width + 2 * padding;
        rects[i].h = sheet.frames[i].height + 2 * padding;
    }
    int width = 0, height = 0;
    if (!pack(rects, width, height)) {
        std::fprintf(stderr, "artgen: the frames of \"%s\" do not fit a %d texture\n", sheet.plist.c_str(), maxTexture);
        return false;
    }
    Surface texture = newSurface(width, height);
    cairo_t* cr = cairo_create(texture.get());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        Surface frame = render(sheet.frames[i]);
        // Must use the same shift as the plist. Outside its own area the frame counts as
        // transparent, so painting the whole texture leaves earlier frames untouched.
        cairo_set_source_surface(cr, frame.get(), rects[i].x + padding, rects[i].y + padding);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    std::filesystem::path plist = root / sheet.plist;
    // The texture goes first, so when it fails no new plist is written that would point to it.
    return writePng(texture.get(), plist.parent_path() / textureName(sheet.plist)) &&
           writeText(plist, sheetPlist(sheet, rects, width, height));
}

// Draws one character centred on cx, cy and kept inside a w x h cell. Centring by the height of
// "0" puts the characters on a common baseline; centred by its own height, a dot would float in
// the middle.
void drawGlyph(Paint& p, char shown, double cx, double cy, double w, double h, Color color)
{
    // The tighter side decides: a cell 10 wide and 20 high gives min(19, 13.5), so 13.5.
    const double size = std::min(h * 0.95, w * 1.35);
    std::string s(1, shown);
    // The outline keeps the numbers readable on any background.
    p.text(s, cx, cy, size, color, w * 0.92, true, std::max(1.0, h / 18), "0");
}

// Lays the characters out in one row of equal cells, in the order of map.shown. The lambda may
// hold map by reference because writeFile draws before it returns.
bool writeCharMap(const CharMap& map, const std::filesystem::path& root)
{
    const int n = int(map.shown.size());
    Picture picture{map.path, map.glyphWidth * n, map.glyphHeight, [&map, n](Paint& p) {
                        for (int i = 0; i < n; ++i)
                            drawGlyph(p, map.shown[std::size_t(i)], map.glyphWidth * (i + 0.5), map.glyphHeight / 2.0,
                                      map.glyphWidth, map.glyphHeight, map.color);
                    }};
    return writeFile(picture, root);
}

// Writes a one-row page image and then the .fnt text that describes it. Both use the same cell and
// order of characters, so a change to one needs the other. With size 32 the cell is 36, the base
// and advance are int(28.8) = 28, and character i starts at x = 36 * i.
bool writeBitmapFont(const BitmapFontArt& font, const std::filesystem::path& root)
{
    const int cell = font.size + 4;
    const int n = int(font.chars.size());
    std::filesystem::path fnt = root / font.fnt;
    const std::string page = fnt.stem().string() + ".png";
    // The picture's name is relative to the root, since writeFile adds the root itself. The .fnt
    // names just the bare file, which lies in the same folder.
    Picture picture{(std::filesystem::path(font.fnt).parent_path() / page).string(), cell * n, cell,
                    [&font, cell, n](Paint& p) {
                        for (int i = 0; i < n; ++i)
                            drawGlyph(p, font.chars[std::size_t(i)], cell * (i + 0.5), cell / 2.0, cell * 0.8, cell * 0.9,
                                      font.color);
                    }};
    if (!writeFile(picture, root))
        return false;
    std::ostringstream o;
    o << "info face=\"DejaVu Sans\" size=" << font.size << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
      << "smooth=1 aa=1 padding=0,0,0,0 spacing=0,0\n"
      << "common lineHeight=" << cell << " base=" << int(cell * 0.8) << " scaleW=" << cell * n << " scaleH=" << cell
      << " pages=1 packed=0\n"
      << "page id=0 file=\"" << page << "\"\n"
      << "chars count=" << n << "\n";
    // The cast keeps ids from turning negative where char is signed.
    for (int i = 0; i < n; ++i)
        o << "char id=" << int(static_cast<unsigned char>(font.chars[std::size_t(i)])) << " x=" << cell * i
          << " y=0 width=" << cell << " height=" << cell << " xoffset=0 yoffset=0 xadvance=" << int(cell * 0.8)
          << " page=0 chnl=15\n";
    return writeText(fnt, o.str());
}

/// A picture needs a size, and a name may be given once per sheet (or once among the files), else
/// one drawing would silently replace another.
bool checkNames(const std::vector<Picture>& pictures, const std::string& where)
{
    std::set<std::string> seen;
    for (const Picture& picture : pictures) {
        if (picture.width <= 0 || picture.height <= 0) {
            std::fprintf(stderr, "artgen: \"%s\" in %s has no size (%d x %d)\n", picture.name.c_str(), where.c_str(),
                         picture.width, picture.height);
            return false;
        }
        if (!seen.insert(picture.name).second) {
            std::fprintf(stderr, "artgen: \"%s\" is drawn twice in %s\n", picture.name.c_str(), where.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

// The checks for files and sheets come before any output, so a bad name or size leaves the disk as
// it was. Each sheet is checked on its own, so two sheets may use the same frame name.
bool writeAll(const Registry& registry, const std::string& rootPath)
{
    if (!checkNames(registry.files(), "the files"))
        return false;
    for (const auto& [name, sheet] : registry.sheets())
        if (!checkNames(sheet.frames, name))
            return false;
    const std::filesystem::path root(rootPath);
    for (const Picture& picture : registry.files())
        if (!writeFile(picture, root))
            return false;
    for (const auto& [name, sheet] : registry.sheets())
        if (!writeSheet(sheet, root))
            return false;
    for (const CharMap& map : registry.charMaps())
        if (!writeCharMap(map, root))
            return false;
    for (const BitmapFontArt& font : registry.fonts())
        if (!writeBitmapFont(font, root))
            return false;
    for (const Document& document : registry.documents())
        if (!writeText(root / document.path, document.text))
            return false;
    return true;
}

} // namespace artgen
