// The small controls' tests: a form of each edition with controls made by the edition's
// class of their name (as a form file makes them), and pictures read back as rows of
// letters, one letter per colour of a legend.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/registry.h"

#include "tests/control_editions_testutil.h"
#include "tests/qt_testutil.h"

namespace orv::test {

struct TSmallEdition {
    const char* Name;
    TEdition Edition;
};

inline void PrintTo(const TSmallEdition& edition, std::ostream* os)
{
    *os << edition.Name;
}

inline std::string SmallEditionName(const ::testing::TestParamInfo<TSmallEdition>& info)
{
    return info.param.Name;
}

inline std::vector<TSmallEdition> SmallEditions()
{
    return {{"VCL", edVcl}, {"CLX", edClx}};
}

// A lime form of the edition (a colour no system colour has), 100 x 60.
class TEditionForm {
public:
    static constexpr TColor Background = clLime;

    explicit TEditionForm(TEdition Edition) : edition_(Edition)
    {
        if (Edition == edClx) EnsureApplication();
        std::unique_ptr<TComponent> made = FindClass("TForm", Edition)->Create(nullptr);
        form_.reset(dynamic_cast<TForm*>(made.release()));
        form_->SetBounds(0, 0, 100, 60);
        form_->SetColor(Background);
    }

    TForm& Form() { return *form_; }
    const orv::TWidgetSet& WidgetSet() const
    {
        if (edition_ == edVcl) return vcl::WidgetSet();
        return clx::WidgetSet();
    }
    // The RGB a colour shows in the edition.
    TColor Rgb(TColor Color) const { return WidgetSet().ColorToRGB(Color); }

    // The edition's class of T, owned by the form and placed on it.
    template <class T>
    T& Make(int32_t Left, int32_t Top, int32_t Width, int32_t Height)
    {
        const TClassInfo* info = FindClass(T::StaticClassInfo().Name(), edition_);
        EXPECT_NE(info, nullptr) << T::StaticClassInfo().Name();
        std::unique_ptr<TComponent> made = info->Create(form_.get());
        T& control = dynamic_cast<T&>(*made);
        form_->InsertComponent(std::move(made));
        control.SetParent(form_.get());
        control.SetBounds(Left, Top, Width, Height);
        return control;
    }

    // Paints the form, then the control over what the form shows beneath it.
    void Paint(TControl& Control)
    {
        form_->Repaint();
        Control.Repaint();
    }

private:
    TEdition edition_;
    std::unique_ptr<TForm> form_;
};

using orvtest::ReadInEdition;

// The control's picture as rows of letters: a pixel of a legend's colour is its letter,
// any other '?'.
inline std::vector<std::string> Letters(TControl& Control, const std::map<TColor, char>& Legend)
{
    std::vector<std::string> rows;
    TCanvas& c = Control.Picture().Canvas();
    for (int32_t y = 0; y < Control.Height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < Control.Width(); ++x) {
            auto it = Legend.find(c.Pixel(x, y));
            row += it != Legend.end() ? it->second : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The control's picture against expected rows of letters, each letter standing for a
// colour: a pixel of its expected letter's colour shows that letter, another pixel the first
// letter of its colour, or '?'. Letters may share a colour (white window and highlight).
inline std::vector<std::string> Seen(TControl& Control, const std::vector<std::string>& Expected,
                                     const std::map<char, TColor>& Colors)
{
    std::vector<std::string> rows;
    TCanvas& c = Control.Picture().Canvas();
    for (int32_t y = 0; y < Control.Height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < Control.Width(); ++x) {
            const TColor p = c.Pixel(x, y);
            char seen = '?';
            if (y < static_cast<int32_t>(Expected.size()) && x < static_cast<int32_t>(Expected[y].size())) {
                auto want = Colors.find(Expected[y][x]);
                if (want != Colors.end() && want->second == p) seen = want->first;
            }
            for (auto it = Colors.begin(); seen == '?' && it != Colors.end(); ++it)
                if (it->second == p) seen = it->first;
            row += seen;
        }
        rows.push_back(row);
    }
    return rows;
}

// Pixels of text in the test font at height -10 (advance 6, cell 10): each printable
// character is a box from x + 1 to x + 4 and from y + 1 to y + 7 (the space is empty).
// Sets the letter Ink on Rows where the text at (X, Y) covers them.
inline void PutTestFontText(std::vector<std::string>& Rows, int32_t X, int32_t Y, const std::string& Text, char Ink)
{
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == ' ') continue;
        const int32_t x0 = X + 6 * static_cast<int32_t>(i);
        for (int32_t y = Y + 1; y <= Y + 7; ++y)
            for (int32_t x = x0 + 1; x <= x0 + 4; ++x)
                if (y >= 0 && y < static_cast<int32_t>(Rows.size()) && x >= 0 &&
                    x < static_cast<int32_t>(Rows[static_cast<size_t>(y)].size()))
                    Rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = Ink;
    }
}

// A rows-of-letters picture of one letter.
inline std::vector<std::string> Filled(int32_t Width, int32_t Height, char Letter)
{
    return std::vector<std::string>(static_cast<size_t>(Height), std::string(static_cast<size_t>(Width), Letter));
}

}  // namespace orv::test
