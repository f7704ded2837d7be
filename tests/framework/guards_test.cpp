// The scoped guards: the canvas state guard, the value and property rollbacks and the
// counted update lock, each on a normal exit and on an exception.
#include "orvikon/framework/guards.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"

namespace {

using namespace orv;

// Everything the guard keeps, read through the canvas's public face.
struct TCanvasState {
    // The field order matters twice: StateOf fills this struct by position, and several neighbours
    // share a type, so a swapped pair may still compile.
    TColor PenColor;
    int32_t PenWidth;
    TPenStyle PenStyle;
    TPenMode PenMode;
    TColor BrushColor;
    TBrushStyle BrushStyle;
    std::string FontName;
    int32_t FontHeight;
    TFontStyles FontStyle;
    TColor FontColor;
    TFontPitch FontPitch;
    int32_t FontPpi;
    TRect Clip;
    TPoint PenPos;
    TCopyMode CopyMode;
    // The defaulted comparison goes through every field, so a field added above is compared
    // without further edits, provided that StateOf fills it too.
    friend bool operator==(const TCanvasState&, const TCanvasState&) = default;
};

TCanvasState StateOf(const TCanvas& c)
{
    // The canvas is const here, so the snapshot only reads and cannot itself alter the state that
    // the tests compare.
    const TPen& pen = c.Pen();
    const TBrush& brush = c.Brush();
    const TFont& font = c.Font();
    return {pen.Color(),
            pen.Width(),
            pen.Style(),
            pen.Mode(),
            brush.Color(),
            brush.Style(),
            font.Name(),
            font.Height(),
            font.Style(),
            font.Color(),
            font.Pitch(),
            font.PixelsPerInch(),
            c.ClipRect(),
            c.PenPos(),
            c.CopyMode()};
}

// It lies inside the 20 x 20 test surface and equals none of the clips that the rows of
// StateChanges set. A restore that leaves a row's clip in place therefore shows up.
constexpr TRect kCallerClip{2, 3, 12, 14};

// A state unlike the defaults, so that restoring cannot pass by resetting.
void SetCallerState(TCanvas& c, bool withClip)
{
    c.Pen().SetColor(clGreen);
    c.Pen().SetWidth(2);
    c.Pen().SetStyle(psDot);
    c.Pen().SetMode(pmNotXor);
    c.Brush().SetColor(clYellow);
    c.Brush().SetStyle(bsDiagCross);
    c.Font().SetName("Liberation Sans");
    c.Font().SetHeight(-15);
    c.Font().SetStyle({fsItalic});
    c.Font().SetColor(clNavy);
    c.Font().SetPitch(fpFixed);
    c.Font().SetPixelsPerInch(120);
    // Without this call the canvas has no clip of its own and ClipRect() reports the whole
    // surface. The guard must bring back that absence too, not only a rectangle.
    if (withClip) c.SetClipRect(kCallerClip);
    c.MoveTo(5, 6);
    c.SetCopyMode(cmSrcAnd);
}

// Item names the row in failure messages, and Change makes the edit on the canvas it is handed.
struct TStateChange {
    const char* Item;
    std::function<void(TCanvas&)> Change;
};

const std::vector<TStateChange>& StateChanges()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The lambdas capture nothing, which lets the same rows run on one bitmap after
    // another.
    static const std::vector<TStateChange> rows = {
        {"pen colour", [](TCanvas& c) { c.Pen().SetColor(clRed); }},
        {
            "pen width",
            [](TCanvas& c) { c.Pen().SetWidth(5); },
        },
        {
            "pen style",
            [](TCanvas& c) { c.Pen().SetStyle(psDash); },
        },
        {
            "pen mode",
            [](TCanvas& c) { c.Pen().SetMode(pmXor); },
        },
        {
            "whole pen",
            [](TCanvas& c) { c.SetPen(TPen()); },
        },
        {
            "brush colour",
            [](TCanvas& c) { c.Brush().SetColor(clBlue); },
        },
        {
            "brush style",
            [](TCanvas& c) { c.Brush().SetStyle(bsClear); },
        },
        {
            "font name",
            [](TCanvas& c) { c.Font().SetName(kTestFontName); },
        },
        {
            "font height",
            [](TCanvas& c) { c.Font().SetHeight(30); },
        },
        {
            "font style",
            [](TCanvas& c) {
                c.Font().SetStyle({fsBold, fsUnderline});
            },
        },
        {
            "font colour",
            [](TCanvas& c) { c.Font().SetColor(clMaroon); },
        },
        {
            "font pitch",
            [](TCanvas& c) { c.Font().SetPitch(fpVariable); },
        },
        {
            "font resolution",
            [](TCanvas& c) { c.Font().SetPixelsPerInch(300); },
        },
        {
            "clip set",
            [](TCanvas& c) {
                c.SetClipRect({0, 0, 4, 4});
            },
        },
        {
            "clip reset",
            [](TCanvas& c) { c.ResetClipRect(); },
        },
        {
            "clip of the whole surface",
            [](TCanvas& c) {
                // On a 20 x 20 surface this clip reads the same as having none, so comparing
                // ClipRect() alone would miss a clip left behind. ExpectClipAfterGrowing tells
                // them apart: a leftover clip would stay at 20 x 20 instead of following the
                // surface to 40 x 30.
                c.SetClipRect({0, 0, 20, 20});
            },
        },
        {
            "pen position by MoveTo",
            [](TCanvas& c) { c.MoveTo(-7, 9); },
        },
        {
            "pen position by LineTo",
            [](TCanvas& c) { c.LineTo(15, 1); },
        },
        {
            "copy mode",
            [](TCanvas& c) { c.SetCopyMode(cmSrcInvert); },
        },
        {"everything",
         [](TCanvas& c) {
             // Pen, brush, font, clip, position and copy mode all change under one guard, to show
             // that restoring one part does not disturb another.
             c.Pen().SetColor(clRed);
             c.Brush().SetStyle(bsSolid);
             c.Font().SetSize(20);
             c.SetClipRect({1, 1, 2, 2});
             c.MoveTo(0, 0);
             c.SetCopyMode(cmWhiteness);
         }},
    };
    return rows;
}

// Whether the clip came back as "none set": it follows the surface when that grows.
void ExpectClipAfterGrowing(vcl::TBitmap& bmp, bool withClip, const char* item)
{
    // Growing changes what ClipRect() reports when no clip is set, so this must run after the
    // snapshots have been compared. From 20 x 20 to 40 x 30 an unset clip becomes {0, 0, 40, 30},
    // while the caller's clip stays {2, 3, 12, 14}.
    bmp.SetSize(40, 30);
    const TRect expected = withClip ? kCallerClip : TRect{0, 0, 40, 30};
    EXPECT_EQ(bmp.Canvas().ClipRect(), expected) << item;
}

// Each row changes its item under a guard, from a caller's state with and without a clip;
// the scope ends normally or by an exception.
void ExpectEachItemRestored(bool throwInside)
{
    for (bool withClip : {false, true})
        for (const TStateChange& row : StateChanges()) {
            // Each row gets a new bitmap, because the growth check resizes it and a failed restore
            // would otherwise spoil the rows after it.
            vcl::TBitmap bmp(20, 20);
            TCanvas& c = bmp.Canvas();
            SetCallerState(c, withClip);
            const TCanvasState before = StateOf(c);
            try {
                // The guard lives inside the try block, so its destructor has run before the
                // comparison below on both ways out.
                TCanvasStateGuard keep(c);
                row.Change(c);
                // Thrown after the change, so the restore happens during unwinding. The handler
                // takes just this type; a different exception from the row would end the test as a
                // failure.
                if (throwInside) throw std::runtime_error("drawing failed");
            } catch (const std::runtime_error&) {
            }
            EXPECT_EQ(StateOf(c), before) << row.Item << (withClip ? ", clip set" : ", no clip");
            ExpectClipAfterGrowing(bmp, withClip, row.Item);
        }
}

TEST(CanvasStateGuard, RestoresEachItemOnLeavingTheScope)
{
    ExpectEachItemRestored(false);
}

TEST(CanvasStateGuard, RestoresEachItemWhenAnExceptionLeaves)
{
    ExpectEachItemRestored(true);
}

TEST(CanvasStateGuard, NestedGuardsRestoreTheirOwnLevel)
{
    vcl::TBitmap bmp(20, 20);
    TCanvas& c = bmp.Canvas();
    SetCallerState(c, false);
    const TCanvasState outer = StateOf(c);
    {
        TCanvasStateGuard first(c);
        c.Pen().SetColor(clRed);
        c.SetClipRect({1, 2, 3, 4});
        // Taken after the first guard's scope has made its own changes: a red pen and the clip {1,
        // 2, 3, 4}. The second guard has to return to this level and not to the caller's.
        const TCanvasState middle = StateOf(c);
        {
            TCanvasStateGuard second(c);
            c.Pen().SetColor(clBlue);
            // Drops the clip set one level up, so the inner restore must set a clip again, while
            // the outer restore must end with none.
            c.ResetClipRect();
        }
        EXPECT_EQ(StateOf(c), middle);
    }
    EXPECT_EQ(StateOf(c), outer);
}

// OnChange of the pen, brush and font: none for what was not touched, one for what was.
TEST(CanvasStateGuard, OnlyChangedObjectsFireOnRestore)
{
    struct Row {
        const char* Item;
        std::function<void(TCanvas&)> Change;
        int Pen, Brush, Font;  // OnChange calls during the restore
    };
    const Row rows[] = {
        {"nothing", [](TCanvas&) {}, 0, 0, 0},
        {"clip and copy mode only",
         [](TCanvas& c) {
             c.SetClipRect({0, 0, 1, 1});
             c.SetCopyMode(cmSrcPaint);
         },
         0,
         0,
         0},
        {"pen twice",
         [](TCanvas& c) {
             // Two edits to one object, yet one call is expected: the restore reports the pen
             // once, not once for each property.
             c.Pen().SetColor(clRed);
             c.Pen().SetWidth(4);
         },
         1,
         0,
         0},
        {"brush", [](TCanvas& c) { c.Brush().SetColor(clRed); }, 0, 1, 0},
        {"font", [](TCanvas& c) { c.Font().SetStyle({fsBold}); }, 0, 0, 1},
        {"pen changed and back",
         [](TCanvas& c) {
             c.Pen().SetWidth(4);
             // SetCallerState gave the pen width 2, so 2 to 4 to 2 leaves it equal to the saved
             // pen. The restore then has nothing to change and must stay silent.
             c.Pen().SetWidth(2);
         },
         0,
         0,
         0},
    };
    for (const Row& row : rows) {
        vcl::TBitmap bmp(20, 20);
        TCanvas& c = bmp.Canvas();
        SetCallerState(c, false);
        int pen = 0, brush = 0, font = 0;
        {
            TCanvasStateGuard keep(c);
            row.Change(c);
            // The handlers are attached after row.Change, so its own notifications are not
            // counted. What remains is what the guard fires at the closing brace.
            c.Pen().OnChange = [&](TObject*) { ++pen; };
            c.Brush().OnChange = [&](TObject*) { ++brush; };
            c.Font().OnChange = [&](TObject*) { ++font; };
        }
        EXPECT_EQ(pen, row.Pen) << row.Item;
        EXPECT_EQ(brush, row.Brush) << row.Item;
        EXPECT_EQ(font, row.Font) << row.Item;
    }
}

TEST(ValueRollback, GivesThePreviousValueBack)
{
    bool busy = false;
    int32_t level = 3;
    std::string name = "first";
    {
        TValueRollback a(busy, true);
        TValueRollback b(level, 8);
        // The new value may be of another type than the variable, here a string literal for a
        // std::string. Saved() still returns the earlier string.
        TValueRollback c(name, "second");
        EXPECT_TRUE(busy);
        EXPECT_EQ(level, 8);
        EXPECT_EQ(name, "second");
        EXPECT_EQ(c.Saved(), "first");
        name = "third";  // a change under the rollback goes as well
    }
    EXPECT_FALSE(busy);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(name, "first");
}

TEST(ValueRollback, OneArgumentFormKeepsTheValueUntilChanged)
{
    int32_t level = 3;
    {
        // This form saves 3 and assigns nothing; the later -1 is undone all the same.
        TValueRollback keep(level);
        EXPECT_EQ(level, 3);
        level = -1;
    }
    EXPECT_EQ(level, 3);
}

TEST(ValueRollback, NestedRollbacksAndExceptions)
{
    int32_t level = 0;
    try {
        TValueRollback outer(level, 1);
        {
            TValueRollback inner(level, 2);
        }
        EXPECT_EQ(level, 1);
        // Built while level is 1, so it saves 1. Unwinding destroys the newest first: this one
        // puts back 1, then outer puts back 0. In the opposite order level would end as 1.
        TValueRollback again(level, 5);
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(level, 0);
}

TEST(PropertyRollback, WritesBackThroughTheSetter)
{
    TBrush brush;
    brush.SetColor(clTeal);
    std::vector<TColor> seen;  // the colour at each OnChange
    // Attached after the teal colour is set, so that first assignment is not recorded. The handler
    // reads the colour back from the brush, which shows that the new value is in place by the time
    // the event fires.
    brush.OnChange = [&](TObject*) { seen.push_back(brush.Color()); };
    try {
        // The getter and setter are template arguments. The constructor saves teal through the
        // getter and writes red through the setter.
        TPropertyRollback<&TBrush::Color, &TBrush::SetColor> color(brush, clRed);
        EXPECT_EQ(color.Saved(), clTeal);
        brush.SetColor(clLime);
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(brush.Color(), clTeal);
    // Red comes from the constructor, lime from the body and teal from the destructor during
    // unwinding. A restore that bypassed the setter would leave teal out.
    EXPECT_EQ(seen, (std::vector<TColor>{clRed, clLime, clTeal}));
}

TEST(UpdateLock, OutermostReleaseRunsTheActionOnce)
{
    int32_t count = 0;
    std::vector<int32_t> runs;  // the counter seen by each run
    // Recording the counter, rather than just counting the calls, also shows when the action runs:
    // a 0 means the lock had already been released.
    auto repaint = [&] { runs.push_back(count); };
    {
        TUpdateLock outer(count, repaint);
        EXPECT_EQ(count, 1);
        {
            TUpdateLock inner(count, repaint);
            EXPECT_EQ(count, 2);
            {
                TUpdateLock innermost(count, repaint);
                EXPECT_EQ(count, 3);
            }
            // The innermost release took the counter from 3 to 2, which is not zero, so the action
            // waits.
            EXPECT_TRUE(runs.empty());
        }
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(runs.empty());
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(runs, std::vector<int32_t>{0});
}

TEST(UpdateLock, AnOuterLockOfAnotherKindHoldsTheAction)
{
    // A host's own BeginUpdate that has raised the counter keeps the action for itself.
    int32_t count = 1;
    int runs = 0;
    {
        // The lock takes the counter from 1 to 2 and back to 1. It never reaches 0, so this lock's
        // action is not run.
        TUpdateLock lock(count, [&] { ++runs; });
    }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(runs, 0);
}

TEST(UpdateLock, RunsTheActionWhenUnwinding)
{
    int32_t count = 0;
    int runs = 0;
    try {
        TUpdateLock outer(count, [&] { ++runs; });
        // Unwinding releases inner first, 2 to 1, without a run; outer then goes from 1 to 0 and
        // runs its action. Hence one run for two locks.
        TUpdateLock inner(count, [&] { ++runs; });
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(runs, 1);
}

TEST(UpdateLock, AnActionThatThrows)
{
    int32_t count = 0;
    // It throws a logic_error while the test body throws a runtime_error. Neither derives from the
    // other, so the checks below can tell which of the two arrived.
    auto failing = [] { throw std::logic_error("repaint failed"); };
    // On a normal exit its exception reaches the caller, with the counter released.
    EXPECT_THROW({ TUpdateLock lock(count, failing); }, std::logic_error);
    EXPECT_EQ(count, 0);
    // While unwinding the first exception goes on.
    EXPECT_THROW(
        {
            TUpdateLock lock(count, failing);
            throw std::runtime_error("first");
        },
        std::runtime_error);
    // An exception leaving a destructor during unwinding would end the program, so the lock has to
    // hold back the action's failure here. The counter must come down even so.
    EXPECT_EQ(count, 0);
}

TEST(UpdateLock, WithoutAnActionItOnlyCounts)
{
    int32_t depth = 0;
    {
        // With no action given, the last release has nothing to call and the counter just goes 0,
        // 1, 2 and back to 0.
        TUpdateLock a(depth);
        TUpdateLock b(depth);
        EXPECT_EQ(depth, 2);
    }
    EXPECT_EQ(depth, 0);
}

}  // namespace
