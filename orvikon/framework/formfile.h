// Form files: the readable text form of a component tree, which a person can read and edit.
//
//   object Chart1: TRChart
//     Caption = 'Spectrum'#13#10'(raw)'
//     RangeHiX = 10.5
//     ChartColor = clWhite
//     TextFontStyle = [fsBold, fsItalic]
//     Font.Name = 'Arial'            (a sub-object is filled through its own properties)
//     UseDataOf = Chart2             (a reference, resolved after the whole file is read)
//     OnZoomPan = ChartZoomPan       (an event, bound by method name)
//     Items = (
//       'first'
//       'second')
//     Glyph = {0A0B0C}
//     object Menu1: TPopupMenu       (an owned component)
//     end
//   end
//
// The reader creates each object by class name from the registry, sets csLoading on it, sets
// its name and its properties in file order, creates its nested objects, then resolves the
// references and calls Loaded on every component in creation order. The writer stores each
// published property whose value differs from its declared default, and the owned
// components (not sub-components) as nested objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "orvikon/framework/properties.h"
#include "orvikon/rtl/stream.h"

namespace orv {

// A form file that cannot be read: the message begins with "Line N: " (1-based), Line() is N.
class EFormFileError : public EReadError {
public:
    EFormFileError(int Line, const std::string& Message);
    int Line() const { return line_; }

private:
    int line_;
};

struct TFormReadOptions {
    // Handlers for the events the file binds by method name; a binding the table lacks is
    // an error.
    const TMethodTable* Methods = nullptr;
    // Which edition's classes the file names and which colour names it uses; edNeutral: the
    // edition of the root's class.
    TEdition Edition = edNeutral;
    // Create the components in design mode (as a designer loading a form).
    bool Designing = false;
    // Components outside the file that references may name (the first part of a dotted
    // name); nullptr when unknown.
    std::function<TComponent*(std::string_view Name)> FindGlobalComponent;
};

// Reads a form file's text and returns its root component with everything it owns. On any
// error nothing is left: the components made so far are destroyed and EFormFileError names
// the line.
[[nodiscard]] std::unique_ptr<TComponent> ReadComponentText(std::string_view Text,
                                                            const TFormReadOptions& Options = {});
// Reads the file into an existing root of the file's class (or a descendant), as a form
// class loads its own layout. On an error the components it created are destroyed; the
// root's properties set before the error keep their new values.
void ReadComponentTextInto(TComponent& Root, std::string_view Text, const TFormReadOptions& Options = {});
// The same from a stream (from its position to its end) or a file (EFOpenError if missing).
[[nodiscard]] std::unique_ptr<TComponent> ReadComponentStream(TStream& Stream, const TFormReadOptions& Options = {});
[[nodiscard]] std::unique_ptr<TComponent> ReadComponentFile(const std::string& FileName,
                                                            const TFormReadOptions& Options = {});

// The text of Root and everything it owns. Colour names follow Edition (edNeutral: the
// root's class edition).
std::string WriteComponentText(const TComponent& Root, TEdition Edition = edNeutral);
void WriteComponentStream(TStream& Stream, const TComponent& Root, TEdition Edition = edNeutral);
void WriteComponentFile(const std::string& FileName, const TComponent& Root, TEdition Edition = edNeutral);

// A string in form-file notation: 'text' with '' for a quote and #nn for control characters.
std::string QuotedFormString(std::string_view Text);

}  // namespace orv
