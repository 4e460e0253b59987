// Figures for a file list of many rows on the headless host: appending rows,
// one layout, painting the visible rows, hit testing and selecting.

#include <chrono>
#include <cstdio>
#include <string>

#include "toolkit/UIlib.h"

namespace {

class Cells : public IListCallbackUI {
public:
    const wchar_t* GetItemText(CControlUI* element, int row, int column) override {
        element->SetUserData(L"document-" + std::to_wstring(row) + L".cwk column " + std::to_wstring(column));
        return element->GetUserData().c_str();
    }
};

class CountingRenderer : public IUiRenderer {
public:
    void FillRect(const UiRect&, std::uint32_t) override {}
    void DrawBorder(const UiRect&, std::uint32_t, int) override {}
    void FillEllipse(const UiRect&, std::uint32_t) override {}
    void DrawString(const UiRect&, std::wstring_view, std::uint32_t, int, unsigned) override { ++texts; }
    void PushClip(const UiRect&) override {}
    void PopClip() override {}
    long texts = 0;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    const char* layout = R"(<List name="filelist" itemheight="22"><ListHeader height="24">
      <ListHeaderItem text="Name" width="170"/><ListHeaderItem text="State" width="96"/>
      <ListHeaderItem text="Status" width="116"/><ListHeaderItem text="Folder"/></ListHeader></List>)";
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(builder.CreateFromText(layout));
    auto* list = static_cast<CListUI*>(root.get());
    Cells cells;
    list->SetTextCallback(&cells);

    for (int rows : {1000, 20000}) {
        list->RemoveAll();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rows; ++i) list->Add(new CListTextElementUI());
        double add = MillisecondsSince(start);

        start = std::chrono::steady_clock::now();
        list->SetPos({0, 0, 588, 182});
        double layoutTime = MillisecondsSince(start);

        CountingRenderer renderer;
        start = std::chrono::steady_clock::now();
        constexpr int kPaints = 200;
        for (int i = 0; i < kPaints; ++i) list->DoPaint(renderer);
        double paint = MillisecondsSince(start) / kPaints;

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < rows; i += 97) {
            list->SelectItem(i);
            (void)list->FindControlAt({50, 100});
        }
        double select = MillisecondsSince(start) / (rows / 97 + 1);

        std::printf("%6d rows: append %.2f ms, layout %.2f ms, paint %.3f ms (%ld texts), select+hit %.3f ms\n", rows,
                    add, layoutTime, paint, renderer.texts / kPaints, select);
    }
    return 0;
}
