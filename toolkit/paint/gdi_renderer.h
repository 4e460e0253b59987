#pragma once
// IUiRenderer on a GDI device context (the paint manager's back buffer).

#include <vector>

#include "toolkit/core/ui_render.h"
#include "toolkit/core/ui_platform.h"

class CPaintManagerUI;

class GdiRenderer : public IUiRenderer {
 public:
  GdiRenderer(HDC dc, const CPaintManagerUI& manager);
  ~GdiRenderer() override;
  GdiRenderer(const GdiRenderer&) = delete;
  GdiRenderer& operator=(const GdiRenderer&) = delete;

  void FillRect(const UiRect& rect, std::uint32_t argb) override;
  void DrawBorder(const UiRect& rect, std::uint32_t argb, int width) override;
  void FillEllipse(const UiRect& rect, std::uint32_t argb) override;
  void DrawString(const UiRect& rect, std::wstring_view text, std::uint32_t argb, int fontIndex,
                  unsigned align) override;
  void PushClip(const UiRect& rect) override;
  void PopClip() override;

 private:
  HFONT FontFor(int fontIndex);

  HDC m_dc;
  const CPaintManagerUI& m_manager;
  std::vector<HFONT> m_fonts;  // index 0 the default font, then the layout's fonts
  std::vector<int> m_savedStates;
};

// A font of the layout as a GDI font: the first installed face of its list, else
// the first installed face that covers Chinese and Japanese.
HFONT UiCreateLayoutFont(const CPaintManagerUI& manager, int fontIndex);
