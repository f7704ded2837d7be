// The form targets' common check: a root read from a form file, written, read again and
// written again, gives the same text, except on the lines of the properties Unstable
// names (each as "Name = ", so a line that starts with it after its indentation).
#pragma once

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "orvikon/framework/formfile.h"

#include "fuzz/fuzz_input.h"

namespace orv::fuzz {

inline std::string WithoutLines(const std::string& Text, std::initializer_list<std::string_view> Unstable)
{
    std::istringstream in(Text);
    std::string kept, line;
    while (std::getline(in, line)) {
        const std::string_view body = std::string_view(line).substr(std::min(line.find_first_not_of(' '), line.size()));
        bool skip = false;
        for (const std::string_view u : Unstable)
            skip = skip || body.starts_with(u);
        if (!skip) kept += line + '\n';
    }
    return kept;
}

inline void RequireFormRoundTrip(const TComponent& Root, const TFormReadOptions& Options, TEdition Edition = edNeutral,
                                 std::initializer_list<std::string_view> Unstable = {})
{
    const std::string first = WriteComponentText(Root, Edition);
    std::unique_ptr<TComponent> again;
    try {
        again = ReadComponentText(first, Options);
    } catch (const EFormFileError& e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), first.c_str());
        Require(false, "the writer's text reads back");
    }
    const std::string second = WriteComponentText(*again, Edition);
    const bool same = WithoutLines(second, Unstable) == WithoutLines(first, Unstable);
    if (!same) std::fprintf(stderr, "%s\n----\n%s\n", first.c_str(), second.c_str());
    Require(same, "write, read and write again gives the same text");
}

}  // namespace orv::fuzz
