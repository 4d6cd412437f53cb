/*
 * Parses an HTML string with litehtml and paints it on a gfx::Canvas. The library does the layout
 * and calls back into Container for fonts, text widths, images, style sheets and each piece of
 * drawing. The constructor parses, Layout sets the width and places the boxes, and Height, Draw
 * and LinkAt then work on that layout. Container also carries state between the two sides: the
 * canvas is set just for the length of Draw, and a link click is left in a string for LinkAt to
 * return.
 */
#include "HtmlPage.h"

#include <litehtml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

extern const char kHtmlMasterCss[];

namespace {

// One context with the master style sheet, built on first use and shared by all pages. It is not
// freed, so a page destroyed during program exit can still use it.
litehtml::context& Context() {
  static litehtml::context* ctx = [] {
    auto* c = new litehtml::context;
    c->load_master_stylesheet(kHtmlMasterCss);
    return c;
  }();
  return *ctx;
}

gfx::Color ToColor(const litehtml::web_color& c) { return gfx::Color::Argb(c.alpha, c.red, c.green, c.blue); }

gfx::RectF ToRect(const litehtml::position& p) {
  return {float(p.x), float(p.y), float(p.width), float(p.height)};
}

// The colon must come before any slash: "data:x" is remote, while "img/a:b.png" is a file name
// with a colon in it.
bool IsRemote(const std::string& src) {
  auto colon = src.find(':');
  // "c:" would be a drive; any longer scheme ("http:", "data:", "javascript:") is not a local file.
  return colon != std::string::npos && colon > 1 && src.find('/') > colon;
}

// Gives an empty string for an unreadable file as well as for an empty one.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

}  // namespace

struct CHtmlPage::Container final : public litehtml::document_container {
  std::string baseFolder;
  std::string title;
  std::string clicked;
  std::vector<gfx::Font> fonts;
  std::vector<unsigned int> decorations;  // per font: underline, line-through
  std::map<std::string, std::shared_ptr<gfx::Image>> images;  // null = unreadable
  // Null outside Draw; the drawing callbacks then return at once.
  gfx::Canvas* canvas = nullptr;
  // Saves made by set_clip that del_clip has not yet undone.
  int clipDepth = 0;
  int width = 0, viewHeight = 0;
  litehtml::document::ptr doc;

  // A local file of the page's folder: no scheme, no absolute path, no way up.
  std::filesystem::path LocalPath(const std::string& src) const {
    if (baseFolder.empty() || src.empty() || IsRemote(src)) return {};
    // Normalising moves any surplus ".." to the front, so testing the first part is enough:
    // "a/../b.png" becomes "b.png" and passes, "a/../../b.png" becomes "../b.png" and is refused.
    std::filesystem::path rel = std::filesystem::path(src).lexically_normal();
    if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") return {};
    return std::filesystem::path(baseFolder) / rel;
  }

  // Failures are cached as null too, so a missing file is not tried again at every layout and
  // draw.
  std::shared_ptr<gfx::Image> Image(const std::string& src) {
    auto it = images.find(src);
    if (it != images.end()) return it->second;
    std::filesystem::path p = LocalPath(src);
    auto img = p.empty() ? nullptr : gfx::Image::Load(p.string());
    images[src] = img;
    return img;
  }

  // Handles are index + 1, leaving 0 for no font. The pointer goes stale when create_font grows
  // the vector, so use it at once and do not keep it.
  const gfx::Font* FontOf(litehtml::uint_ptr h) const {
    return h > 0 && h <= fonts.size() ? &fonts[h - 1] : nullptr;
  }

  // Face name and style are ignored: text takes the default face and italics come out upright.
  // fonts and decorations must grow together, as one handle indexes both.
  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    gfx::Font f;
    f.pixelSize = float(std::max(size, 1));
    f.bold = weight >= 600;
    fonts.push_back(f);
    decorations.push_back(decoration);
    if (fm) {
      gfx::SizeF s = gfx::MeasureTextLayout("Xg", f);
      fm->height = int(s.h + 0.5f);
      fm->ascent = int(s.h * 0.8f + 0.5f);
      // Taken as the remainder so that rounding cannot break the sum: a height of 20 gives ascent
      // 16 and descent 4.
      fm->descent = fm->height - fm->ascent;
      fm->x_height = int(gfx::MeasureTextLayout("x", f).h * 0.5f + 0.5f);
      fm->draw_spaces = true;
    }
    return fonts.size();
  }
  // Handles are positions in the vector, so erasing a font would shift the later ones; they go
  // with the container.
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    const gfx::Font* f = FontOf(hFont);
    return f ? int(gfx::MeasureTextLayout(text, *f).w + 0.5f) : 0;
  }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                 const litehtml::position& pos) override {
    const gfx::Font* f = FontOf(hFont);
    if (!canvas || !f) return;
    canvas->DrawText(text, *f, {float(pos.x), float(pos.y), 0, 0}, gfx::TextFormat{}, ToColor(color));
    unsigned int deco = decorations[hFont - 1];
    if (!(deco & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough))) return;
    float w = gfx::MeasureTextLayout(text, *f).w;
    // For a box at y 10 with height 20, the underline lies at 28.5 and a line-through at 20.
    float y = deco & litehtml::font_decoration_underline ? pos.y + pos.height - 1.5f : pos.y + pos.height / 2.0f;
    canvas->DrawLine(gfx::Pen{ToColor(color), 1}, {float(pos.x), y}, {pos.x + w, y});
  }
  // Multiplies first because the division is integer: 10 pt gives 960 / 72 = 13, while 96 / 72
  // alone would be 1.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 14; }
  const litehtml::tchar_t* get_default_font_name() const override { return gfx::kDefaultFontFace; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
    if (!canvas) return;
    gfx::RectF r = ToRect(marker.pos);
    auto brush = gfx::Brush::Solid(ToColor(marker.color));
    switch (marker.marker_type) {
      case litehtml::list_style_type_none: break;
      case litehtml::list_style_type_circle: canvas->DrawEllipse(gfx::Pen{ToColor(marker.color), 1}, r); break;
      case litehtml::list_style_type_square: canvas->FillRect(brush, r); break;
      case litehtml::list_style_type_disc: canvas->FillEllipse(brush, r); break;
      // Every other marker type is written as a decimal number and a dot, ending at the right edge
      // of the marker box.
      default:
        if (const gfx::Font* f = FontOf(marker.font)) {
          std::string n = std::to_string(marker.index) + ".";
          float w = gfx::MeasureTextLayout(n, *f).w;
          canvas->DrawText(n, *f, {r.x + r.w - w, r.y - r.h / 2, 0, 0}, gfx::TextFormat{}, ToColor(marker.color));
        }
        break;
    }
  }
  // Fills the cache, where get_image_size and draw_background find the picture later.
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) override { Image(src ? src : ""); }
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override {
    auto img = Image(src ? src : "");
    sz.width = img ? img->Width() : 0;
    sz.height = img ? img->Height() : 0;
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
    if (!canvas) return;
    canvas->Save();
    canvas->IntersectClip(ToRect(bg.clip_box));
    // A background with alpha 0 is left unpainted. The image below is drawn once at its position
    // and size, without tiling.
    if (bg.color.alpha) canvas->FillRect(gfx::Brush::Solid(ToColor(bg.color)), ToRect(bg.clip_box));
    if (!bg.image.empty()) {
      if (auto img = Image(bg.image)) {
        canvas->DrawImage(*img, {float(bg.position_x), float(bg.position_y), float(bg.image_size.width),
                                 float(bg.image_size.height)});
      }
    }
    canvas->Restore();
  }
  void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p, bool) override {
    if (!canvas) return;
    // Any visible style is painted as a solid strip inside the box. A right border of 2 on a box
    // at x 10, 100 wide, starts at 108.
    auto side = [&](const litehtml::border& e, gfx::RectF r) {
      if (e.width <= 0 || e.style == litehtml::border_style_none || e.style == litehtml::border_style_hidden) return;
      canvas->FillRect(gfx::Brush::Solid(ToColor(e.color)), r);
    };
    float x = float(p.x), y = float(p.y), w = float(p.width), h = float(p.height);
    side(b.top, {x, y, w, float(b.top.width)});
    side(b.bottom, {x, y + h - b.bottom.width, w, float(b.bottom.width)});
    side(b.left, {x, y, float(b.left.width), h});
    side(b.right, {x + w - b.right.width, y, float(b.right.width), h});
  }
  void set_caption(const litehtml::tchar_t* caption) override { title = caption ? caption : ""; }
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override { clicked = url ? url : ""; }
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (auto& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    else if (tt == litehtml::text_transform_lowercase)
      for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  // Paths resolve against the page's folder, not that of the importing sheet. A refused or
  // unreadable file leaves the text empty.
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring&) override {
    std::filesystem::path p = LocalPath(url);
    text = p.empty() ? std::string() : ReadFile(p);
  }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    if (!canvas) return;
    canvas->Save();
    canvas->IntersectClip(ToRect(pos));
    ++clipDepth;
  }
  void del_clip() override {
    // Ignoring an unmatched call protects the Save that Draw made itself.
    if (!canvas || clipDepth == 0) return;
    canvas->Restore();
    --clipDepth;
  }
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, width, viewHeight}; }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Null lets litehtml create its own element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& m) const override {
    m.type = litehtml::media_type_screen;
    m.width = m.device_width = width;
    m.height = m.device_height = viewHeight;
    m.color = 8;
    m.monochrome = 0;
    m.color_index = 256;
    m.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture = "CN";
  }
};

CHtmlPage::CHtmlPage(const std::string& html, const std::string& baseFolder)
    : m_container(std::make_unique<Container>()) {
  // Must be set before parsing, which can already call import_css and load_image.
  m_container->baseFolder = baseFolder;
  m_container->doc = litehtml::document::createFromUTF8(html.c_str(), m_container.get(), &Context());
}

CHtmlPage::~CHtmlPage() {
  // The document calls into the container while it goes.
  m_container->doc.reset();
}

void CHtmlPage::Layout(int width, int viewHeight) {
  Container& c = *m_container;
  if (!c.doc || (width == c.width && viewHeight == c.viewHeight)) return;
  // Stored before media_changed, which reads both back through get_media_features.
  c.width = width;
  c.viewHeight = viewHeight;
  c.doc->media_changed();
  c.doc->render(std::max(width, 1));
}

int CHtmlPage::Height() const { return m_container->doc ? m_container->doc->height() : 0; }

// The clip rectangle also goes to litehtml, in whole pixels, so that it can skip elements outside.
// Clips the page left open are undone before the outer Restore, which would otherwise pop the
// wrong state.
void CHtmlPage::Draw(gfx::Canvas& canvas, int x, int y, const gfx::RectF& clip) {
  Container& c = *m_container;
  if (!c.doc) return;
  c.canvas = &canvas;
  canvas.Save();
  canvas.IntersectClip(clip);
  litehtml::position pos(int(clip.x), int(clip.y), int(clip.w), int(clip.h));
  c.doc->draw(0, x, y, &pos);
  while (c.clipDepth > 0) c.del_clip();
  canvas.Restore();
  // Cleared after the loop above: without a canvas del_clip returns before lowering clipDepth, and
  // the loop would not end.
  c.canvas = nullptr;
}

// Plays a full click at the point; on_anchor_click stores the address as the page wrote it. The
// redraw boxes are dropped.
std::string CHtmlPage::LinkAt(int x, int y) {
  Container& c = *m_container;
  if (!c.doc) return {};
  c.clicked.clear();
  litehtml::position::vector redraw;
  // The page knows what is under the pointer only after the pointer went there.
  c.doc->on_mouse_over(x, y, x, y, redraw);
  c.doc->on_lbutton_down(x, y, x, y, redraw);
  c.doc->on_lbutton_up(x, y, x, y, redraw);
  // Takes the pointer off the page again, so the next Draw does not show the link as hovered.
  c.doc->on_mouse_leave(redraw);
  return c.clicked;
}

std::string CHtmlPage::Title() const { return m_container->title; }
