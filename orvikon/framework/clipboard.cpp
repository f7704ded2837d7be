/*
 * An installed board wins over the default; Clipboard() throws while both are null. Boards are not
 * owned here, so they must outlive their use.
 */
#include "orvikon/framework/clipboard.h"

#include "orvikon/rtl/exception.h"

namespace orv {

namespace {

TClipboard* defaultBoard = nullptr;
TClipboard* currentBoard = nullptr;

}  // namespace

TClipboard& Clipboard()
{
    TClipboard* b = currentBoard != nullptr ? currentBoard : defaultBoard;
    if (b == nullptr) throw Exception("Cannot open clipboard");
    return *b;
}

TClipboard* SetClipboard(TClipboard* Board)
{
    // May be the default; passing that back pins it over later defaults.
    TClipboard* old = currentBoard != nullptr ? currentBoard : defaultBoard;
    currentBoard = Board;
    return old;
}

void SetDefaultClipboard(TClipboard* Board)
{
    defaultBoard = Board;
}

}  // namespace orv
