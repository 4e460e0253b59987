/*
 * Turns layout XML into a tree of controls. Create loads the text from the resource folder or
 * archive and hands it to CreateFromText, which parses it, passes window attributes and fonts to
 * the manager and lets BuildControl make the controls recursively. A unique_ptr holds each control
 * until a container or the caller takes it over. A failed load, parse or root gives null, while an
 * unknown element further down is only left out.
 */
#include "toolkit/builder/dialog_builder.h"

#include <memory>

#include "toolkit/controls/button.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list.h"
#include "toolkit/core/container.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/paint/paint_manager.h"
#include "toolkit/resources/xml_document.h"
#include "toolkit/resources/zip_archive.h"

namespace {

// Names must match exactly, including case. Null is not an error here but makes BuildControl ask
// the callback, so a callback cannot replace a standard control.
std::unique_ptr<CControlUI> MakeStandardControl(std::wstring_view name) {
  if (name == L"Control") return std::make_unique<CControlUI>();
  if (name == L"Label" || name == L"Text") return std::make_unique<CLabelUI>();
  if (name == L"Button") return std::make_unique<CButtonUI>();
  if (name == L"Option") return std::make_unique<COptionUI>();
  if (name == L"Edit") return std::make_unique<CEditUI>();
  if (name == L"RichEdit") return std::make_unique<CRichEditUI>();
  if (name == L"Combo") return std::make_unique<CComboUI>();
  if (name == L"ListLabelElement") return std::make_unique<CListLabelElementUI>();
  if (name == L"List") return std::make_unique<CListUI>();
  if (name == L"ListHeader") return std::make_unique<CListHeaderUI>();
  if (name == L"ListHeaderItem") return std::make_unique<CListHeaderItemUI>();
  if (name == L"ListTextElement") return std::make_unique<CListTextElementUI>();
  if (name == L"Container") return std::make_unique<CContainerUI>();
  if (name == L"VerticalLayout") return std::make_unique<CVerticalLayoutUI>();
  if (name == L"HorizontalLayout") return std::make_unique<CHorizontalLayoutUI>();
  return nullptr;
}

// A value that does not parse leaves the manager's setting as it was, and other keys are ignored.
void ApplyWindowAttributes(const XmlElement& window, CPaintManagerUI& manager) {
  UiSize size;
  UiRect rect;
  for (const auto& [key, value] : window.attributes) {
    if (key == L"size" && UiParseSize(value, size)) manager.SetInitSize(size.cx, size.cy);
    else if (key == L"caption" && UiParseRect(value, rect)) manager.SetCaptionRect(rect);
    else if (key == L"roundcorner" && UiParseSize(value, size)) manager.SetRoundCorner(size.cx, size.cy);
  }
}

void AddFont(const XmlElement& font, CPaintManagerUI& manager) {
  // Attributes that are missing or do not parse keep the defaults of UiFontInfo.
  UiFontInfo info;
  bool isDefault = false;
  for (const auto& [key, value] : font.attributes) {
    // The list of faces is stored whole, commas included.
    if (key == L"name") info.faces = value;
    else if (key == L"size") (void)UiParseInt(value, info.size);
    else if (key == L"bold") (void)UiParseBool(value, info.bold);
    else if (key == L"underline") (void)UiParseBool(value, info.underline);
    else if (key == L"default") (void)UiParseBool(value, isDefault);
  }
  manager.AddFont(info, isDefault);
}

// Builds the element and its children; unknown elements without a custom control are skipped.
std::unique_ptr<CControlUI> BuildControl(const XmlElement& element, IDialogBuilderCallback* callback) {
  std::unique_ptr<CControlUI> control = MakeStandardControl(element.name);
  // The callback's raw pointer becomes owned here; a null answer leaves the element out.
  if (!control && callback != nullptr) control.reset(callback->MakeCustomControl(element.name));
  if (!control) return nullptr;
  // Attributes come before children, so a control may receive a value about items it does not have
  // yet, such as selectedid on a combo.
  for (const auto& [key, value] : element.attributes) control->SetAttribute(key, value);
  // Children of an element whose control is not a container are ignored.
  if (CContainerUI* container = control->AsContainer()) {
    for (const auto& child : element.children) {
      // A child arrives with its own subtree complete, and Add takes over ownership. A skipped
      // child does not stop its siblings.
      if (auto built = BuildControl(*child, callback)) container->Add(built.release());
    }
  }
  return control;
}

}  // namespace

bool UiLoadSkinFile(std::wstring_view name, std::string& out) {
  std::vector<std::uint8_t> bytes;
  const std::wstring& zip = CPaintManagerUI::GetResourceZip();
  // Once an archive is selected there is no fallback to the folder, even if the plain file exists
  // there. The archive is opened again for each load.
  if (!zip.empty()) {
    ZipArchive archive;
    if (!archive.Open(CPaintManagerUI::GetResourcePath() + zip) || !archive.Read(name, bytes)) return false;
  } else if (!UiReadWholeFile(CPaintManagerUI::GetResourcePath() + std::wstring(name), bytes)) {
    return false;
  }
  // The output is written only after a successful read, so on failure the caller's string is
  // unchanged.
  out.assign(bytes.begin(), bytes.end());
  return true;
}

CControlUI* CDialogBuilder::Create(std::wstring_view layoutFile, std::wstring_view, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
  std::string text;
  if (!UiLoadSkinFile(layoutFile, text)) return nullptr;
  return CreateFromText(text, callback, manager, parent);
}

CControlUI* CDialogBuilder::CreateFromText(std::string_view xmlUtf8, IDialogBuilderCallback* callback,
                                           CPaintManagerUI* manager, CControlUI* parent) {
  std::unique_ptr<XmlElement> document = XmlParse(xmlUtf8);
  if (!document) return nullptr;
  // A <Window> root holds the window's attributes and fonts, then one root control.
  const XmlElement* rootElement = document.get();
  if (document->name == L"Window") {
    if (manager != nullptr) ApplyWindowAttributes(*document, *manager);
    // The window element itself is no control, so the search starts empty. Fonts count wherever
    // they stand among the children; the first other child becomes the root and later ones are
    // ignored.
    rootElement = nullptr;
    for (const auto& child : document->children) {
      if (child->name == L"Font") {
        if (manager != nullptr) AddFont(*child, *manager);
      } else if (rootElement == nullptr) {
        rootElement = child.get();
      }
    }
    if (rootElement == nullptr) return nullptr;
  }
  // Runs after the loop, so fonts written behind the root control are registered too. If the root
  // is unknown the result is null, though the manager has already received its attributes and
  // fonts.
  std::unique_ptr<CControlUI> root = BuildControl(*rootElement, callback);
  if (!root) return nullptr;
  // With a container as parent, the parent owns the new control and the returned pointer is only a
  // reference. With no parent, or one that is not a container, ownership goes to the caller.
  if (parent != nullptr && parent->AsContainer() != nullptr) {
    CControlUI* added = root.release();
    parent->AsContainer()->Add(added);
    return added;
  }
  return root.release();
}
