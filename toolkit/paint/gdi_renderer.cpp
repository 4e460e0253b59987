/*
 * Draws filled shapes, borders and text on a GDI device context, and turns the layout's font
 * descriptions into GDI fonts. Fonts are created on first use through FontFor, kept for the
 * renderer's lifetime and deleted in its destructor. Clips nest by saving the whole device context
 * state and restoring it in reverse order. The choice of an installed face is remembered for the
 * process, as it means enumerating fonts. The device context and the manager belong to the caller
 * and must outlive the renderer.
 */
#include "toolkit/paint/gdi_renderer.h"

#include <map>
#include <mutex>
#include <string>

#include "toolkit/paint/paint_manager.h"

namespace {

// The alpha byte is dropped, and COLORREF keeps red in the lowest byte: 0xFFCFE0FA becomes
// 0x00FAE0CF.
COLORREF ToColorRef(std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 ends the enumeration, as one match is enough.
  return 0;
}

bool IsFaceInstalled(const std::wstring& face) {
  // LF_FACESIZE counts the terminator, so a longer name cannot be a face name. The zeroed query
  // supplies the terminator after the copy.
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  face.copy(query.lfFaceName, face.size());
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, &NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// Faces that cover Chinese and Japanese on Windows and under Wine; the default
// face of a bare Wine prefix shows boxes for both.
const wchar_t* const kCjkFaces[] = {L"Microsoft YaHei",     L"Meiryo",   L"MS UI Gothic", L"SimSun",
                                    L"WenQuanYi Micro Hei", L"IPAGothic"};

// The whole list is the cache key, and the lock covers the lookup and the enumeration. A face
// installed after a list was first resolved is not noticed until the program restarts.
std::wstring ChooseFace(const std::wstring& faces) {
  static std::mutex lock;
  static std::map<std::wstring, std::wstring> chosen;
  std::lock_guard guard(lock);
  if (auto it = chosen.find(faces); it != chosen.end()) return it->second;
  std::wstring result;
  size_t start = 0;
  // For "Foo, Meiryo" the first round tries "Foo", the second starts at 4 and trims " Meiryo". The
  // last part sets start to size + 1, which ends the loop. An empty list makes one round with an
  // empty name, which IsFaceInstalled rejects.
  while (result.empty() && start <= faces.size()) {
    size_t comma = faces.find(L',', start);
    if (comma == std::wstring::npos) comma = faces.size();
    std::wstring face = faces.substr(start, comma - start);
    while (!face.empty() && face.front() == L' ') face.erase(0, 1);
    while (!face.empty() && face.back() == L' ') face.pop_back();
    if (IsFaceInstalled(face)) result = face;
    start = comma + 1;
  }
  for (const wchar_t* face : kCjkFaces) {
    if (!result.empty()) break;
    if (IsFaceInstalled(face)) result = face;
  }
  // The last resort is taken without a check; GDI substitutes another face when it is absent.
  if (result.empty()) result = L"Tahoma";
  chosen[faces] = result;
  return result;
}

}  // namespace

HFONT UiCreateLayoutFont(const CPaintManagerUI& manager, int fontIndex) {
  const UiFontInfo& info = manager.GetFontInfo(fontIndex);
  LOGFONTW font{};
  // A negative height asks for the character height without internal leading; a positive one would
  // mean the whole cell and give smaller letters.
  font.lfHeight = -info.size;
  font.lfWeight = info.bold ? FW_BOLD : FW_NORMAL;
  font.lfUnderline = info.underline ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  std::wstring face = ChooseFace(info.faces);
  face.copy(font.lfFaceName, LF_FACESIZE - 1);
  // The caller owns the returned font and has to delete it.
  return CreateFontIndirectW(&font);
}

GdiRenderer::GdiRenderer(HDC dc, const CPaintManagerUI& manager) : m_dc(dc), m_manager(manager) {
  // One slot more than the manager has fonts, for the default. The table does not grow later, so
  // no fonts may be added to the manager while this renderer is in use.
  m_fonts.assign(static_cast<size_t>(manager.GetFontCount()) + 1, nullptr);
  // Text then leaves the pixels behind it alone; otherwise it would be drawn on a box in the
  // colour of the last FillRect.
  SetBkMode(m_dc, TRANSPARENT);
}

GdiRenderer::~GdiRenderer() {
  while (!m_savedStates.empty()) PopClip();
  for (HFONT font : m_fonts) {
    if (font != nullptr) DeleteObject(font);
  }
}

HFONT GdiRenderer::FontFor(int fontIndex) {
  // Unknown indexes share slot 0 with the default. With three fonts, -1 and 5 use slot 0, and
  // index 2 uses slot 3.
  if (fontIndex < 0 || fontIndex >= m_manager.GetFontCount()) fontIndex = -1;
  HFONT& slot = m_fonts[static_cast<size_t>(fontIndex + 1)];
  if (slot == nullptr) slot = UiCreateLayoutFont(m_manager, fontIndex);
  return slot;
}

void GdiRenderer::FillRect(const UiRect& rect, std::uint32_t argb) {
  // Alpha is just a switch: 0 draws nothing, any other value paints a solid colour.
  if ((argb >> 24) == 0 || rect.IsEmpty()) return;
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  SetBkColor(m_dc, ToColorRef(argb));
  ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);  // the fastest solid fill GDI has
}

void GdiRenderer::DrawBorder(const UiRect& rect, std::uint32_t argb, int width) {
  FillRect({rect.left, rect.top, rect.right, rect.top + width}, argb);
  FillRect({rect.left, rect.bottom - width, rect.right, rect.bottom}, argb);
  FillRect({rect.left, rect.top, rect.left + width, rect.bottom}, argb);
  FillRect({rect.right - width, rect.top, rect.right, rect.bottom}, argb);
}

void GdiRenderer::FillEllipse(const UiRect& rect, std::uint32_t argb) {
  if ((argb >> 24) == 0 || rect.IsEmpty()) return;
  HBRUSH brush = CreateSolidBrush(ToColorRef(argb));
  HGDIOBJ oldBrush = SelectObject(m_dc, brush);
  HGDIOBJ oldPen = SelectObject(m_dc, GetStockObject(NULL_PEN));
  // With no pen GDI leaves out the right and bottom edge: one more pixel each way.
  Ellipse(m_dc, rect.left, rect.top, rect.right + 1, rect.bottom + 1);
  // Both old objects are put back before the brush is deleted, since it must not be selected then.
  // The pen is a stock object and needs no deletion.
  SelectObject(m_dc, oldPen);
  SelectObject(m_dc, oldBrush);
  DeleteObject(brush);
}

void GdiRenderer::DrawString(const UiRect& rect, std::wstring_view text, std::uint32_t argb, int fontIndex,
                             unsigned align) {
  if (text.empty() || rect.IsEmpty()) return;
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter.
  UINT format = DT_NOPREFIX;
  if (align & kAlignCenter) format |= DT_CENTER;
  else if (align & kAlignRight) format |= DT_RIGHT;
  if (align & kAlignWordBreak) {
    format |= DT_WORDBREAK;
  } else {
    // GDI honours vertical alignment for single lines alone, so wrapped text starts at the top
    // whatever the flags say.
    format |= DT_SINGLELINE | DT_END_ELLIPSIS;
    if (align & kAlignVCenter) format |= DT_VCENTER;
    else if (align & kAlignBottom) format |= DT_BOTTOM;
  }
  HGDIOBJ old = SelectObject(m_dc, FontFor(fontIndex));
  SetTextColor(m_dc, ToColorRef(argb));
  ::DrawTextW(m_dc, text.data(), static_cast<int>(text.size()), &r, format);
  SelectObject(m_dc, old);
}

void GdiRenderer::PushClip(const UiRect& rect) {
  m_savedStates.push_back(SaveDC(m_dc));
  // Intersecting can only shrink the region, so an inner clip never reaches outside the outer one.
  IntersectClipRect(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

void GdiRenderer::PopClip() {
  if (m_savedStates.empty()) return;
  // This brings back the whole saved state, not just the clip. The drawing methods set their own
  // colours and fonts each time, so they do not depend on what was set before.
  RestoreDC(m_dc, m_savedStates.back());
  m_savedStates.pop_back();
}
