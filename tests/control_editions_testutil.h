// The shared fixture of the visual controls' edition tests: a form of each edition with the
// control on it, its picture painted into a bitmap of its edition, and the two editions'
// pictures compared.
//
//   using Editions = orvtest::TControlEditions<TCustomMeter, vcl::TMeter, clx::TMeter>;
//   struct MeterPaint : ::testing::TestWithParam<orvtest::TControlEdition> {};
//   INSTANTIATE_TEST_SUITE_P(, MeterPaint, ::testing::ValuesIn(orvtest::ControlEditions()),
//                            orvtest::ControlEditionName);
//   TEST_P(MeterPaint, X) { orvtest::TPlaced<TCustomMeter> m = Editions::Place(GetParam(), 100, 80); ... }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/component.h"
#include "orvikon/framework/formfile.h"

#include "tests/golden_testutil.h"
#include "tests/qt_testutil.h"

namespace orvtest {

struct TControlEdition {
    const char* Name;
    orv::TEdition Edition;
    std::function<std::unique_ptr<orv::TForm>()> MakeForm;
};

inline void PrintTo(const TControlEdition& edition, std::ostream* os)
{
    *os << edition.Name;
}
inline std::string ControlEditionName(const ::testing::TestParamInfo<TControlEdition>& info)
{
    return info.param.Name;
}

inline std::vector<TControlEdition> ControlEditions()
{
    return {
        {"VCL", orv::edVcl, [] { return std::make_unique<orv::vcl::TForm>(nullptr); }},
        {"CLX",
         orv::edClx,
         [] {
             EnsureApplication();
             return std::make_unique<orv::clx::TForm>(nullptr);
         }},
    };
}

// A form file read back with the classes of its edition.
inline std::unique_ptr<orv::TComponent> ReadInEdition(const std::string& Text, orv::TEdition Edition)
{
    orv::TFormReadOptions options;
    options.Edition = Edition;
    return orv::ReadComponentText(Text, options);
}

// A control on a shown form of its own; the form owns the control.
template <class Base>
struct TPlaced {
    std::unique_ptr<orv::TForm> Form;
    Base* Control = nullptr;
    Base* operator->() const { return Control; }
    Base& operator*() const { return *Control; }
};

// The control's look now: painted (background, then Paint) and copied into a new bitmap of
// its edition.
inline std::unique_ptr<orv::TBitmap> Snapshot(orv::TControl& control)
{
    control.Repaint();
    std::unique_ptr<orv::TBitmap> shot = control.WidgetSet().NewBitmap();
    shot->SetSize(control.Width(), control.Height());
    control.PaintTo(shot->Canvas(), 0, 0, orv::Rect(0, 0, control.Width(), control.Height()));
    return shot;
}

// A copy of the control's picture as it is now, without a repaint.
inline std::unique_ptr<orv::TBitmap> PictureNow(orv::TControl& Control)
{
    std::unique_ptr<orv::TBitmap> copy = Control.WidgetSet().NewBitmap();
    copy->SetSize(Control.Picture().Width(), Control.Picture().Height());
    copy->Canvas().Draw(0, 0, Control.Picture());
    return copy;
}

// Posts a scripted mouse event at a client point of Root (the form) to the queue.
inline void PostMouse(orv::TWinControl& Root, orv::TInputKind Kind, int32_t X, int32_t Y,
                      orv::TMouseButton Button = orv::mbLeft)
{
    orv::TInputEvent e;
    e.Kind = Kind;
    e.X = X;
    e.Y = Y;
    e.Button = Button;
    orv::Application().PostInput(Root, e);
}

// Posts a key as a keyboard sends it: down, a key press when Ch is not 0, up.
inline void PostKey(orv::TWinControl& Root, uint16_t Code, char Ch = 0)
{
    orv::TInputEvent e;
    e.Kind = orv::ikKeyDown;
    e.Key = Code;
    orv::Application().PostInput(Root, e);
    if (Ch != 0) {
        e.Kind = orv::ikKeyPress;
        e.Char = Ch;
        orv::Application().PostInput(Root, e);
    }
    e.Kind = orv::ikKeyUp;
    orv::Application().PostInput(Root, e);
}

// Base is the core class, Vcl and Clx its edition classes.
template <class Base, class Vcl, class Clx>
struct TControlEditions {
    // The control at (0, 0) with the given size on a form a little larger, shown.
    static TPlaced<Base> Place(const TControlEdition& edition, int32_t Width, int32_t Height)
    {
        TPlaced<Base> p;
        p.Form = edition.MakeForm();
        p.Form->SetBounds(0, 0, Width + 20, Height + 20);
        if (edition.Edition == orv::edVcl)
            p.Control = &orv::MakeOwned<Vcl>(*p.Form);
        else
            p.Control = &orv::MakeOwned<Clx>(*p.Form);
        p.Control->SetParent(p.Form.get());
        p.Control->SetBounds(0, 0, Width, Height);
        p.Form->Show();
        orv::Application().ProcessMessages();
        return p;
    }

    // Builds the control in both editions, lets Setup prepare each the same way, and tells
    // whether the two pictures are equal.
    static ::testing::AssertionResult SameInBothEditions(int32_t Width, int32_t Height,
                                                         const std::function<void(Base&)>& Setup)
    {
        std::vector<TControlEdition> editions = ControlEditions();
        TPlaced<Base> v = Place(editions[0], Width, Height);
        TPlaced<Base> c = Place(editions[1], Width, Height);
        Setup(*v);
        Setup(*c);
        return SamePictures(*Snapshot(*v), *Snapshot(*c));
    }
};

}  // namespace orvtest
