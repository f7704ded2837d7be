/*
 * Turns form text into live components and components back into text. Reading runs in stages: the
 * lexer feeds the parser, the parser builds a tree of the whole text, and the loader creates
 * components, sets properties, resolves references between components and finally calls Loaded. A
 * syntax error therefore shows before any component is made, and a reference may name a component
 * further down. The loader's lists of loaded components and pending references carry the state
 * between the stages. The writer follows the loader's rules for nesting, names and quoting, so
 * that its text can be read again.
 */
#include "orvikon/framework/formfile.h"

#include <algorithm>
#include <charconv>
#include <variant>

#include "orvikon/framework/forms.h"
#include "orvikon/framework/registry.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

EFormFileError::EFormFileError(int Line, const std::string& Message)
    : EReadError("Line " + std::to_string(Line) + ": " + Message), line_(Line)
{
}

namespace {

// Nesting limits keep hostile files from exhausting the stack.
constexpr int kMaxObjectDepth = 100;
// Counts the dots followed in one property path. The reader refuses a deeper path and the writer
// stops descending at the same depth.
constexpr int kMaxSubObjectDepth = 16;

// Declared noreturn, so callers need no return value after it and may rely on the checked
// condition from there on.
[[noreturn]] void Fail(int line, const std::string& message)
{
    throw EFormFileError(line, message);
}

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Makes a character fit for an error message: a letter x appears as 'x', a tab as #9. The unsigned
// conversion keeps bytes above 127 from turning into negative numbers.
std::string Printable(char c)
{
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 127) return "#" + std::to_string(u);
    return std::string("'") + c + "'";
}

// ---------------------------------------------------------------------------------------
// Lexer

enum TTokKind : uint8_t { tkEof, tkIdent, tkInteger, tkFloat, tkString, tkBinary, tkSymbol };

// Number literals stay text here, because the property they are meant for decides later how they
// are converted. Bytes is filled for tkBinary alone, and Line is the line on which the token
// starts.
struct TToken {
    TTokKind Kind = tkEof;
    std::string Text;  // identifier, number literal, string value or the symbol
    std::vector<uint8_t> Bytes;
    int Line = 1;
};

// Cuts the text into tokens on demand with one token of lookahead. It holds a view, so the text
// must outlive it.
class TLexer {
public:
    explicit TLexer(std::string_view text) : s_(text) {}

    // The reference points at the lexer's own token: Take moves its content out and the next scan
    // overwrites it. Copy what is needed before taking the token.
    const TToken& Peek()
    {
        if (!peeked_) {
            next_ = Scan();
            peeked_ = true;
        }
        return next_;
    }
    // Scans a token if none is waiting, then hands it over. At the end of the text it keeps
    // answering tkEof.
    TToken Take()
    {
        Peek();
        peeked_ = false;
        return std::move(next_);
    }

private:
    // Answers '\0' past the end, so that the scanners can look ahead one or two characters without
    // checking the length.
    char At(size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

    // Also keeps the line count. In a CR LF pair the LF alone is counted, while a CR without an LF
    // counts as a line of its own.
    void SkipBlanks()
    {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n' || (c == '\r' && At(pos_ + 1) != '\n'))
                ++line_;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++pos_;
        }
    }

    TToken Scan()
    {
        SkipBlanks();
        TToken t;
        t.Line = line_;
        if (pos_ >= s_.size()) return t;
        char c = s_[pos_];
        // A sign directly before a letter belongs to the identifier, so a signed word such as -Inf
        // arrives as a single token.
        if (IsIdentStart(c) || ((c == '-' || c == '+') && IsIdentStart(At(pos_ + 1)))) {
            size_t start = pos_++;
            for (;;) {
                // A dotted path such as Font.Name becomes one token. A dot that no letter or
                // underscore follows is left out of it.
                while (IsIdentChar(At(pos_)))
                    ++pos_;
                if (At(pos_) == '.' && IsIdentStart(At(pos_ + 1)))
                    ++pos_;
                else
                    break;
            }
            t.Kind = tkIdent;
            t.Text = std::string(s_.substr(start, pos_ - start));
            return t;
        }
        // A plus sign starts a number just when a digit, '$' or '.' follows; otherwise it is the
        // symbol that joins string parts.
        if (IsDigit(c) || c == '$' ||
            ((c == '-' || c == '+') && (IsDigit(At(pos_ + 1)) || At(pos_ + 1) == '$' || At(pos_ + 1) == '.')) ||
            (c == '.' && IsDigit(At(pos_ + 1))))
            return ScanNumber(t);
        if (c == '\'' || c == '#') return ScanString(t);
        if (c == '{') return ScanBinary(t);
        if (c == '=' || c == ':' || c == '[' || c == ']' || c == '(' || c == ')' || c == ',' || c == '+' || c == '<' ||
            c == '>') {
            ++pos_;
            t.Kind = tkSymbol;
            t.Text = std::string(1, c);
            return t;
        }
        Fail(line_, "Unexpected character " + Printable(c));
    }

    // Accepts decimal integers, $ hexadecimal ones and floats, with an optional sign. Examples:
    // -12 and $1F are tkInteger; 1.5, -.5 and 2e-3 are tkFloat. Range is not checked here, as the
    // literal is kept as text.
    TToken ScanNumber(TToken& t)
    {
        size_t start = pos_;
        if (s_[pos_] == '-' || s_[pos_] == '+') ++pos_;
        t.Kind = tkInteger;
        if (At(pos_) == '$') {
            ++pos_;
            while (IsHexDigit(At(pos_)))
                ++pos_;
        } else {
            while (IsDigit(At(pos_)))
                ++pos_;
            if (At(pos_) == '.' && IsDigit(At(pos_ + 1))) {
                t.Kind = tkFloat;
                ++pos_;
                while (IsDigit(At(pos_)))
                    ++pos_;
            }
            // The exponent counts just when a digit follows, directly or after a sign. The 2 skips
            // the e and that sign or first digit.
            if ((At(pos_) == 'e' || At(pos_) == 'E') &&
                (IsDigit(At(pos_ + 1)) || ((At(pos_ + 1) == '-' || At(pos_ + 1) == '+') && IsDigit(At(pos_ + 2))))) {
                t.Kind = tkFloat;
                pos_ += 2;
                while (IsDigit(At(pos_)))
                    ++pos_;
            }
        }
        // Takes in the rest of a malformed literal, so that the message shows it whole: 12abc is
        // reported as such and not as 12 followed by a name.
        if (IsIdentChar(At(pos_)) || At(pos_) == '.' || At(pos_) == '$') {
            while (IsIdentChar(At(pos_)) || At(pos_) == '.' || At(pos_) == '$')
                ++pos_;
            Fail(line_, "Invalid number " + std::string(s_.substr(start, pos_ - start)));
        }
        t.Text = std::string(s_.substr(start, pos_ - start));
        if (t.Text == "$" || t.Text == "-$" || t.Text == "+$") Fail(line_, "Invalid number " + t.Text);
        return t;
    }

    // 'quoted' parts and #nn character codes, with nothing between them.
    TToken ScanString(TToken& t)
    {
        t.Kind = tkString;
        // Each pass adds one quoted part or one character code, and the first character that
        // starts neither ends the token. 'It''s'#13 gives It's and a carriage return. Two quoted
        // parts with a blank between them are two tokens, which is how the items of a list are
        // told apart.
        for (;;) {
            char c = At(pos_);
            if (c == '\'') {
                ++pos_;
                for (;;) {
                    // A quoted part must end on its own line; longer strings are joined with '+'
                    // by the parser.
                    if (pos_ >= s_.size() || s_[pos_] == '\n' || s_[pos_] == '\r') Fail(line_, "Unterminated string");
                    if (s_[pos_] == '\'') {
                        if (At(pos_ + 1) == '\'') {
                            t.Text += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    t.Text += s_[pos_++];
                }
            } else if (c == '#') {
                ++pos_;
                // A code is one byte, decimal or with $ hexadecimal: #65 and #$41 both add the
                // letter A. Missing digits, overflow and values above 255 raise an error.
                unsigned value = 0;
                int base = 10;
                if (At(pos_) == '$') {
                    base = 16;
                    ++pos_;
                }
                size_t start = pos_;
                while (base == 16 ? IsHexDigit(At(pos_)) : IsDigit(At(pos_)))
                    ++pos_;
                std::string_view digits = s_.substr(start, pos_ - start);
                auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
                if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value > 255)
                    Fail(line_, "Invalid character code #" + std::string(digits));
                t.Text += static_cast<char>(value);
            } else {
                return t;
            }
        }
    }

    TToken ScanBinary(TToken& t)
    {
        t.Kind = tkBinary;
        ++pos_;
        // Holds the first digit of a pair, or -1 between pairs. Blanks and line breaks may stand
        // anywhere, even inside a pair.
        int high = -1;
        for (;;) {
            SkipBlanks();
            if (pos_ >= s_.size()) Fail(line_, "Unterminated binary data: '}' expected");
            char c = s_[pos_++];
            if (c == '}') break;
            if (!IsHexDigit(c)) Fail(line_, "Invalid character " + Printable(c) + " in binary data");
            // Setting bit 0x20 turns A to F into lower case, so one subtraction serves both cases:
            // 4A gives 4 * 16 + 10 = 74.
            int v = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            if (high < 0) {
                high = v;
            } else {
                t.Bytes.push_back(static_cast<uint8_t>(high * 16 + v));
                high = -1;
            }
        }
        if (high >= 0) Fail(line_, "Odd number of hexadecimal digits in binary data");
        return t;
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
    TToken next_;
    bool peeked_ = false;
};

// ---------------------------------------------------------------------------------------
// Parse tree: the whole file is parsed before anything is created.

enum TValueKind : uint8_t { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkList, vkBinary };

// Kind tells which field counts: Items for a set's names or a list's strings, Bytes for binary
// data, Text for the others. Numbers and names stay unconverted until the property's type is
// known.
struct TValueNode {
    TValueKind Kind = vkIdent;
    std::string Text;
    std::vector<std::string> Items;
    std::vector<uint8_t> Bytes;
};

// Path may be dotted, as in Font.Name; ApplyProperty takes it apart.
struct TPropNode {
    int Line = 0;
    std::string Path;
    TValueNode Value;
};

// Declared ahead because objects contain objects; the variant holds nested ones by pointer, as the
// type is still incomplete there.
struct TObjectNode;
using TItem = std::variant<TPropNode, std::unique_ptr<TObjectNode>>;

struct TObjectNode {
    int Line = 0;
    std::string Name;
    std::string ClassName;
    // Properties and nested objects share one list, which keeps their order in the file. The
    // loader applies them in that order.
    std::vector<TItem> Items;
};

// Keywords are compared without regard to case and are recognised just where the parser asks for
// them.
bool IsKeyword(const TToken& t, std::string_view word)
{
    return t.Kind == tkIdent && CompareText(t.Text, word) == 0;
}

bool IsSymbol(const TToken& t, char c)
{
    return t.Kind == tkSymbol && t.Text.size() == 1 && t.Text[0] == c;
}

std::string Describe(const TToken& t)
{
    switch (t.Kind) {
    case tkEof:
        return "end of file";
    case tkString:
        return "a string";
    case tkBinary:
        return "binary data";
    default:
        return "'" + t.Text + "'";
    }
}

// A recursive descent parser that looks one token ahead. It knows the syntax alone: whether
// classes, properties and values exist is checked by the loader.
class TParser {
public:
    explicit TParser(std::string_view text) : lex_(text) {}

    // Expects exactly one object with nothing but blanks after it.
    std::unique_ptr<TObjectNode> ParseFile()
    {
        if (!IsKeyword(lex_.Peek(), "object"))
            Fail(lex_.Peek().Line, "'object' expected but " + Describe(lex_.Peek()) + " found");
        auto root = ParseObject(1);
        if (lex_.Peek().Kind != tkEof)
            Fail(lex_.Peek().Line, "End of file expected but " + Describe(lex_.Peek()) + " found");
        return root;
    }

private:
    TToken Expect(TTokKind kind, const char* what)
    {
        if (lex_.Peek().Kind != kind)
            Fail(lex_.Peek().Line, std::string(what) + " expected but " + Describe(lex_.Peek()) + " found");
        return lex_.Take();
    }
    void ExpectSymbol(char c)
    {
        if (!IsSymbol(lex_.Peek(), c))
            Fail(lex_.Peek().Line, std::string("'") + c + "' expected but " + Describe(lex_.Peek()) + " found");
        lex_.Take();
    }

    // Expects the word object as the next token, which its callers have checked. The root has
    // depth 1, so 100 levels are accepted and the 101st fails before the recursion goes on.
    std::unique_ptr<TObjectNode> ParseObject(int depth)
    {
        TToken head = lex_.Take();  // 'object'
        if (depth > kMaxObjectDepth) Fail(head.Line, "Objects nested too deeply");
        auto node = std::make_unique<TObjectNode>();
        node->Line = head.Line;
        // The name is optional, and a look at the next token decides: "object Button1: TButton"
        // has both, "object TButton" gives a class and leaves the name empty.
        TToken first = Expect(tkIdent, "Object name or class name");
        if (IsSymbol(lex_.Peek(), ':')) {
            lex_.Take();
            node->Name = first.Text;
            node->ClassName = Expect(tkIdent, "Class name").Text;
        } else {
            node->ClassName = first.Text;
        }
        for (;;) {
            const TToken& t = lex_.Peek();
            if (t.Kind == tkEof)
                Fail(t.Line,
                     "Unexpected end of file: 'end' of object " + (node->Name.empty() ? node->ClassName : node->Name) +
                         " expected");
            if (t.Kind != tkIdent) Fail(t.Line, "Property name expected but " + Describe(t) + " found");
            if (IsKeyword(t, "end")) {
                lex_.Take();
                return node;
            }
            if (IsKeyword(t, "object")) {
                node->Items.emplace_back(ParseObject(depth + 1));
                continue;
            }
            if (IsKeyword(t, "inherited") || IsKeyword(t, "inline"))
                Fail(t.Line, "'" + t.Text + "' objects are not supported");
            TPropNode prop;
            // Read before Take, since t refers to the lexer's lookahead token.
            prop.Line = t.Line;
            prop.Path = lex_.Take().Text;
            ExpectSymbol('=');
            prop.Value = ParseValue();
            node->Items.emplace_back(std::move(prop));
        }
    }

    // The first token decides the kind of value. The property's own type plays no part yet;
    // AssignValue compares the two later.
    TValueNode ParseValue()
    {
        TToken t = lex_.Take();
        TValueNode v;
        switch (t.Kind) {
        case tkInteger:
            v.Kind = vkInteger;
            v.Text = std::move(t.Text);
            return v;
        case tkFloat:
            v.Kind = vkFloat;
            v.Text = std::move(t.Text);
            return v;
        case tkIdent:
            v.Kind = vkIdent;
            v.Text = std::move(t.Text);
            return v;
        case tkString:
            v.Kind = vkString;
            v.Text = std::move(t.Text);
            // 'part' + 'part' continues a long string, also across lines.
            while (IsSymbol(lex_.Peek(), '+')) {
                lex_.Take();
                v.Text += Expect(tkString, "String").Text;
            }
            return v;
        case tkBinary:
            v.Kind = vkBinary;
            v.Bytes = std::move(t.Bytes);
            return v;
        case tkSymbol:
            if (t.Text == "[") {
                v.Kind = vkSet;
                // An empty set is accepted here. In the loop a name must follow each comma, so [a,
                // b,] fails.
                if (IsSymbol(lex_.Peek(), ']')) {
                    lex_.Take();
                    return v;
                }
                for (;;) {
                    v.Items.push_back(Expect(tkIdent, "Value name").Text);
                    if (IsSymbol(lex_.Peek(), ']')) {
                        lex_.Take();
                        return v;
                    }
                    ExpectSymbol(',');
                }
            }
            if (t.Text == "(") {
                v.Kind = vkList;
                // List items follow each other without commas: ('a' 'b') has two items, ('a' +
                // 'b') has the one item ab. An empty pair of brackets gives an empty list.
                while (!IsSymbol(lex_.Peek(), ')')) {
                    std::string item = Expect(tkString, "String").Text;
                    while (IsSymbol(lex_.Peek(), '+')) {
                        lex_.Take();
                        item += Expect(tkString, "String").Text;
                    }
                    v.Items.push_back(std::move(item));
                }
                lex_.Take();
                return v;
            }
            if (t.Text == "<") Fail(t.Line, "Collections are not supported");
            [[fallthrough]];
        default:
            Fail(t.Line, "Property value expected but " + Describe(t) + " found");
        }
    }

    TLexer lex_;
};

// ---------------------------------------------------------------------------------------
// Loading

struct TFixup {
    // A component reference waiting for its target. Instance is the object that holds the
    // property, Referrer the component whose block it stands in; they differ for a reference
    // inside a sub-object. The pointers must stay valid until ResolveFixups.
    TPersistent* Instance;
    const TPropInfo* Prop;
    TComponent* Referrer;
    std::string Target;
    int Line;
};

std::string ValueKindName(TValueKind k)
{
    switch (k) {
    case vkInteger:
        return "an integer";
    case vkFloat:
        return "a floating-point number";
    case vkString:
        return "a string";
    case vkIdent:
        return "an identifier";
    case vkSet:
        return "a set";
    case vkList:
        return "a list";
    case vkBinary:
        return "binary data";
    }
    return {};
}

// Turns a parse tree into components. The calls must come in the order LoadTree uses: SetRoot,
// ReadObject, ResolveFixups, CallLoaded. It keeps a reference to the options, which must outlive
// it.
class TLoader {
public:
    TLoader(const TFormReadOptions& options, TEdition edition) : opt_(options), edition_(edition) {}

    // Looks in the loader's edition. When that finds nothing, the number of classes of this name
    // decides between the message about an unclear edition and the one about an unknown class.
    const TClassInfo& LookUpClass(const TObjectNode& node) const
    {
        const TClassInfo* info = FindClass(node.ClassName, edition_);
        if (info == nullptr) {
            if (FindClasses(node.ClassName).size() > 1)
                Fail(node.Line, "Class " + node.ClassName + " exists in both editions: choose the edition");
            Fail(node.Line, "Class " + node.ClassName + " not found");
        }
        return *info;
    }

    // Fills Target (already inserted in its owner) from the node.
    void ReadObject(TComponent& target, const TObjectNode& node, int depth)
    {
        // The loading state lasts until CallLoaded, while the reading state covers just the
        // setting of single properties.
        target.SetLoading(true);
        loaded_.push_back(&target);
        // The name comes before the properties and children, and a name the component refuses is
        // reported with the object's line.
        if (!node.Name.empty()) AtLine(node.Line, [&] { target.SetName(node.Name); });
        for (const TItem& item : node.Items) {
            if (const auto* prop = std::get_if<TPropNode>(&item)) {
                target.SetReading(true);
                ApplyProperty(target, *prop);
                target.SetReading(false);
            } else {
                CreateChild(target, *std::get<std::unique_ptr<TObjectNode>>(item), depth + 1);
            }
        }
    }

    void CreateChild(TComponent& owner, const TObjectNode& node, int depth)
    {
        // Looked up here to learn whether the class is a control; the overload below looks it up
        // again for creation.
        const TClassInfo& info = LookUpClass(node);
        // A form owns every control of its file; one nested in another control lives on it.
        auto* host = dynamic_cast<TWinControl*>(&owner);
        if (host != nullptr && &owner != root_ && dynamic_cast<TForm*>(root_) != nullptr &&
            info.InheritsFrom(TControl::StaticClassInfo()))
            CreateChild(*root_, node, depth, host);
        else
            CreateChild(owner, node, depth, nullptr);
    }

    void CreateChild(TComponent& owner, const TObjectNode& node, int depth, TWinControl* parent)
    {
        const TClassInfo& info = LookUpClass(node);
        // A component its owner made itself under that name is filled in place.
        TComponent* existing = owner.FindComponent(node.Name);
        // The class must be exactly the same, which comparing the addresses shows. A component
        // already filled from this file is not filled again by a second object of its name.
        if (existing != nullptr && &existing->ClassInfo() == &info &&
            std::find(loaded_.begin(), loaded_.end(), existing) == loaded_.end()) {
            ReadObject(*existing, node, depth);
            return;
        }
        if (!info.CanCreate()) Fail(node.Line, "Class " + info.Name() + " cannot be created");
        std::unique_ptr<TComponent> made;
        AtLine(node.Line, [&] { made = info.Create(&owner); });
        // Ownership passes to the owner here; the loader keeps plain pointers from now on.
        TComponent& child = owner.InsertComponent(std::move(made));
        // Remembered so that a failed load into an existing root can take these components out
        // again.
        if (&owner == root_) createdInRoot_.push_back(&child);
        // The parent is set before the properties are read, so they apply to a control that is
        // already on its host. The cast holds because a parent is passed just for classes that
        // inherit from TControl.
        if (parent != nullptr) AtLine(node.Line, [&] { static_cast<TControl&>(child).SetParent(parent); });
        ReadObject(child, node, depth);
    }

    // Runs after the whole tree has been created, so a reference may point forwards or at its own
    // owner. The word nil sets the property to null without a search.
    void ResolveFixups()
    {
        for (const TFixup& f : fixups_) {
            TComponent* target = nullptr;
            if (CompareText(f.Target, "nil") != 0) {
                target = Resolve(f.Target, f.Referrer);
                if (target == nullptr)
                    Fail(f.Line, "Component " + f.Target + " not found (property " + f.Prop->Name + ")");
                // Checked here because the setter receives a plain object pointer: a label named
                // where an edit is wanted gives an error with the line.
                const TClassInfo* wanted = f.Prop->ObjectClass();
                if (wanted != nullptr && !target->ClassInfo().InheritsFrom(*wanted))
                    Fail(f.Line,
                         f.Target + " is a " + target->ClassName() + ", not a " + wanted->Name() + " (property " +
                             f.Prop->Name + ")");
            }
            SetValue(f.Line, *f.Prop, [&] { f.Prop->SetObject(*f.Instance, target); });
        }
    }

    void CallLoaded(const std::vector<int>& lines)
    {
        // Goes in creation order, root first. Components further on in the list are still marked
        // as loading while an earlier one's Loaded runs. The lines match by index, since
        // CollectLines walks the tree in the same order.
        for (size_t i = 0; i < loaded_.size(); ++i) {
            TComponent* c = loaded_[i];
            AtLine(i < lines.size() ? lines[i] : 0, [&] { c->Loaded(); });
            c->SetLoading(false);  // also for an override that skipped the base
        }
    }

    void SetRoot(TComponent* root) { root_ = root; }
    const std::vector<TComponent*>& Loaded() const { return loaded_; }
    const std::vector<TComponent*>& CreatedInRoot() const { return createdInRoot_; }
    TEdition Edition() const { return edition_; }

private:
    template <class F>
    static void AtLine(int line, F&& f)
    {
        // Gives an exception from a component or a converter the line of the file. An error that
        // has a line already passes unchanged, or it would get a second prefix.
        try {
            f();
        } catch (const EFormFileError&) {
            throw;
        } catch (const Exception& e) {
            Fail(line, e.Message());
        }
    }

    template <class F>
    static void SetValue(int line, const TPropInfo& prop, F&& f)
    {
        // Works like AtLine but also names the property, for exceptions raised by its setter.
        try {
            f();
        } catch (const EFormFileError&) {
            throw;
        } catch (const Exception& e) {
            Fail(line, "Error setting " + prop.Name + ": " + e.Message());
        }
    }

    // Splits the path at the dots and looks up the first part in one scope after another; the walk
    // then follows the other parts through the owned components. For Panel1.Edit1 a scope counts
    // just when its Panel1 also owns an Edit1; otherwise the search goes on. Answers null when no
    // scope fits.
    TComponent* Resolve(const std::string& path, TComponent* referrer) const
    {
        std::vector<std::string_view> parts;
        std::string_view rest = path;
        for (size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1))
            parts.push_back(rest.substr(0, dot));
        parts.push_back(rest);
        auto walk = [&](TComponent* c) {
            // Starts at 1 because c is already the match for the first part. A null c passes
            // straight through.
            for (size_t i = 1; c != nullptr && i < parts.size(); ++i)
                c = c->FindComponent(parts[i]);
            return c;
        };
        // From the root, then from the referrer's owners outwards, then outside the file.
        if (!root_->Name().empty() && CompareText(root_->Name(), parts[0]) == 0)
            if (TComponent* c = walk(root_)) return c;
        if (TComponent* c = walk(root_->FindComponent(parts[0]))) return c;
        for (TComponent* scope = referrer != nullptr ? referrer->Owner() : nullptr; scope != nullptr;
             scope = scope == root_ ? nullptr : scope->Owner())
            if (TComponent* c = walk(scope->FindComponent(parts[0]))) return c;
        if (opt_.FindGlobalComponent) return walk(opt_.FindGlobalComponent(parts[0]));
        return nullptr;
    }

    // Follows a dotted path to the object that holds the last property. For Font.Name the first
    // pass finds Font and moves instance to its object, and the second finds Name there and
    // assigns the value.
    void ApplyProperty(TComponent& component, const TPropNode& node)
    {
        TPersistent* instance = &component;
        std::string_view path = node.Path;
        int depth = 0;
        for (;;) {
            size_t dot = path.find('.');
            std::string_view name = path.substr(0, dot);
            const TPropInfo* prop = instance->ClassInfo().FindProperty(name);
            if (prop == nullptr)
                Fail(node.Line, "Unknown property " + std::string(name) + " of " + instance->ClassName());
            if (dot == std::string_view::npos) {
                AssignValue(component, *instance, *prop, node);
                return;
            }
            path.remove_prefix(dot + 1);
            // A string list may be written as Lines.Strings or simply as Lines; both reach the
            // same property.
            if (prop->Kind == pkStrings && CompareText(path, "Strings") == 0) {
                AssignValue(component, *instance, *prop, node);
                return;
            }
            if (prop->Kind != pkClass)
                Fail(node.Line, "Property " + prop->Name + " of " + instance->ClassName() + " has no sub-properties");
            instance = prop->GetObject(*instance);
            if (instance == nullptr) Fail(node.Line, "Property " + prop->Name + " holds no object to fill");
            if (++depth > kMaxSubObjectDepth) Fail(node.Line, "Sub-objects nested too deeply");
        }
    }

    // Checks the kind of the value against the property before converting it. The component is
    // passed beside the instance because a reference needs it as the starting point of its search.
    void AssignValue(TComponent& component, TPersistent& instance, const TPropInfo& prop, const TPropNode& node)
    {
        const TValueNode& v = node.Value;
        auto wrongType = [&](const char* expected) {
            Fail(node.Line,
                 "Invalid value for property " + prop.Name + ": " + expected + " expected but " +
                     ValueKindName(v.Kind) + " found");
        };
        if (!prop.Writable())
            Fail(node.Line, "Property " + prop.Name + " of " + instance.ClassName() + " is read-only");
        switch (prop.Kind) {
        case pkInteger:
        case pkColor:
        case pkBoolean:
        case pkEnumeration: {
            // Integers take numbers, booleans and enumerations take names, and colours take both.
            bool numeric = prop.Kind == pkInteger || prop.Kind == pkColor;
            bool named = prop.Kind != pkInteger;
            if (!((numeric && v.Kind == vkInteger) || (named && v.Kind == vkIdent)))
                wrongType(prop.Kind == pkInteger   ? "an integer"
                          : prop.Kind == pkColor   ? "a colour"
                          : prop.Kind == pkBoolean ? "True or False"
                                                   : "a value name");
            // Conversion and assignment are wrapped separately: a bad text is reported with the
            // line alone, a refusal by the setter also with the property's name.
            int64_t value = 0;
            AtLine(node.Line, [&] { value = OrdinalFromText(prop, v.Text, edition_); });
            SetValue(node.Line, prop, [&] { prop.SetOrd(instance, value); });
            return;
        }
        case pkSet: {
            if (v.Kind != vkSet) wrongType("a set");
            uint64_t bits = 0;
            AtLine(node.Line, [&] { bits = SetFromNames(prop, v.Items); });
            SetValue(node.Line, prop, [&] { prop.SetOrd(instance, static_cast<int64_t>(bits)); });
            return;
        }
        case pkFloat: {
            // Names pass as well, so that FloatFromText can decide about words such as -Inf.
            if (v.Kind != vkInteger && v.Kind != vkFloat && v.Kind != vkIdent) wrongType("a number");
            long double value = 0;
            AtLine(node.Line, [&] { value = FloatFromText(prop, v.Text); });
            SetValue(node.Line, prop, [&] { prop.SetFloat(instance, value); });
            return;
        }
        case pkString:
            if (v.Kind != vkString) wrongType("a string");
            SetValue(node.Line, prop, [&] { prop.SetStr(instance, v.Text); });
            return;
        case pkStrings:
            if (v.Kind != vkList) wrongType("a list of strings");
            SetValue(node.Line, prop, [&] { prop.SetStrings(instance, v.Items); });
            return;
        case pkBinary:
            if (v.Kind != vkBinary) wrongType("binary data");
            SetValue(node.Line, prop, [&] { prop.SetBytes(instance, v.Bytes); });
            return;
        case pkClass:
            Fail(node.Line,
                 "Property " + prop.Name + " holds an object: set its properties (" + prop.Name + ".X = ...)");
        case pkComponent:
            if (v.Kind != vkIdent) wrongType("a component name");
            // Not set yet, as the target may stand further down in the file; ResolveFixups does
            // it.
            fixups_.push_back({&instance, &prop, &component, v.Text, node.Line});
            return;
        case pkMethod: {
            if (v.Kind != vkIdent) wrongType("a method name");
            if (CompareText(v.Text, "nil") == 0) {
                prop.ClearMethod(instance);
                return;
            }
            // Finding and binding are separate steps, so that a missing method and one with the
            // wrong signature give different messages.
            if (opt_.Methods == nullptr || opt_.Methods->Find(v.Text) == nullptr)
                Fail(node.Line, "Method " + v.Text + " not found (event " + prop.Name + ")");
            if (!prop.BindMethod(instance, *opt_.Methods, v.Text))
                Fail(node.Line, "Method " + v.Text + " does not fit event " + prop.Name);
            return;
        }
        }
    }

    const TFormReadOptions& opt_;
    TEdition edition_;
    TComponent* root_ = nullptr;
    std::vector<TComponent*> loaded_;
    std::vector<TComponent*> createdInRoot_;
    std::vector<TFixup> fixups_;
};

// Line numbers of the loaded components: the object lines in creation order.
void CollectLines(const TObjectNode& node, std::vector<int>& lines)
{
    // The node comes before its children, just as ReadObject adds to loaded_. A change to one
    // order needs the same change in the other, or errors from Loaded name the wrong line.
    lines.push_back(node.Line);
    for (const TItem& item : node.Items)
        if (const auto* child = std::get_if<std::unique_ptr<TObjectNode>>(&item)) CollectLines(**child, lines);
}

TEdition EditionFor(const TFormReadOptions& options, const TClassInfo& rootClass)
{
    // An edition asked for by the caller wins; otherwise the root's class decides for the whole
    // file.
    return options.Edition != edNeutral ? options.Edition : rootClass.Edition();
}

// ---------------------------------------------------------------------------------------
// Writing

class TWriter {
public:
    TWriter(const TComponent& root, TEdition edition) : root_(root), edition_(edition) {}

    // Writes the object's head, its properties, the components it owns and then the controls that
    // live on it but belong to the root. Sub-components get no block of their own. For a form with
    // a panel and a button on it, the button is skipped in the form's loop and written inside the
    // panel's block.
    void WriteObject(const TComponent& c, int indent)
    {
        std::string head = "object ";
        if (!c.Name().empty()) head += c.Name() + ": ";
        Line(indent, head + c.ClassName());
        WriteProperties(c, "", indent + 1, 0);
        for (int i = 0; i < c.ComponentCount(); ++i) {
            const TComponent* child = c.Components(i);
            if (!child->IsSubComponent() && !IsNestedControl(*child)) WriteObject(*child, indent + 1);
        }
        // The root is left out here because its own loop above has already covered the controls
        // placed directly on it.
        if (&c != &root_ && c.Owner() == &root_)
            for (int i = 0; i < root_.ComponentCount(); ++i) {
                const TComponent* child = root_.Components(i);
                if (IsNestedControl(*child) && static_cast<const TControl*>(child)->Parent() == &c)
                    WriteObject(*child, indent + 1);
            }
        Line(indent, "end");
    }

    std::string Take() { return std::move(out_); }

private:
    // A control the form owns that lives on another of its controls: written inside that one.
    bool IsNestedControl(const TComponent& c) const
    {
        // Mirrors the rule in CreateChild, which makes the root form the owner and the enclosing
        // control the parent. The two conditions must change together, or a control would be read
        // back with another owner.
        auto* control = dynamic_cast<const TControl*>(&c);
        return control != nullptr && c.Owner() == &root_ && dynamic_cast<const TForm*>(&root_) != nullptr &&
               control->Parent() != nullptr && control->Parent() != &root_ && control->Parent()->Owner() == &root_;
    }

    void Line(int indent, const std::string& text)
    {
        out_.append(static_cast<size_t>(indent) * 2, ' ');
        out_ += text;
        out_ += '\n';
    }

    // The dotted name path of c from the root (or from its topmost owner when outside);
    // empty when some component on the way has no name.
    std::string ReferencePath(const TComponent& c) const
    {
        if (&c == &root_) return c.Name();
        std::vector<const TComponent*> chain;
        const TComponent* p = &c;
        // Collects from c upwards and stops below the root, so the root's name is normally not in
        // the path. An edit owned by Frame1, which the root owns, gives Frame1.Edit1.
        for (; p != nullptr && p != &root_; p = p->Owner())
            chain.push_back(p);
        std::string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            // A path with a gap could not be resolved by the reader, so the caller then leaves the
            // property out.
            if ((*it)->Name().empty()) return {};
            if (!path.empty()) path += '.';
            path += (*it)->Name();
        }
        // The reader tries the root's name first: a component of the root's name is named
        // through the root.
        if (p == &root_ && !root_.Name().empty() && CompareText(chain.back()->Name(), root_.Name()) == 0)
            path = root_.Name() + "." + path;
        return path;
    }

    void WriteProperties(const TPersistent& obj, const std::string& prefix, int indent, int depth)
    {
        // The name already stands in the object's head line, so it is not written again as a
        // property.
        static const TPropInfo* const nameProp = TComponent::StaticClassInfo().FindProperty("Name");
        for (const TPropInfo* prop : obj.ClassInfo().Properties()) {
            if (prop == nameProp || !prop->IsStored(obj)) continue;
            std::string key = prefix + prop->Name;
            switch (prop->Kind) {
            case pkClass:
                // Sub-objects are flattened into dotted keys such as Font.Name instead of blocks
                // of their own. The depth limit equals the reader's.
                if (depth < kMaxSubObjectDepth) WriteProperties(*prop->GetObject(obj), key + ".", indent, depth + 1);
                break;
            case pkComponent: {
                auto* target = dynamic_cast<const TComponent*>(prop->GetObject(obj));
                std::string path = target != nullptr ? ReferencePath(*target) : std::string();
                // A null reference and a target without a usable path both leave no line.
                if (!path.empty()) Line(indent, key + " = " + path);
                break;
            }
            case pkString:
                Line(indent, key + " = " + QuotedFormString(prop->GetStr(obj)));
                break;
            case pkStrings: {
                Line(indent, key + " = (");
                std::vector<std::string> items = prop->GetStrings(obj);
                for (size_t i = 0; i < items.size(); ++i)
                    Line(indent + 1, QuotedFormString(items[i]) + (i + 1 == items.size() ? ")" : ""));
                break;
            }
            case pkBinary: {
                std::string hex = GetPropText(obj, *prop, edition_);
                Line(indent, key + " = {");
                // Breaks the digits into lines of 64, which is 32 bytes: 100 digits give lines of
                // 64 and 36, the closing brace after the last.
                for (size_t i = 0; i < hex.size(); i += 64)
                    Line(indent + 1, hex.substr(i, 64) + (i + 64 >= hex.size() ? "}" : ""));
                break;
            }
            default:
                Line(indent, key + " = " + GetPropText(obj, *prop, edition_));
                break;
            }
        }
    }

    const TComponent& root_;
    TEdition edition_;
    std::string out_;
};

// Loads a parse tree into a root made by the reader or given by the caller.
void LoadTree(TLoader& loader, TComponent& root, const TObjectNode& tree)
{
    loader.SetRoot(&root);
    // The object line of each component in creation order, for errors raised by Loaded.
    std::vector<int> lines;
    CollectLines(tree, lines);
    loader.ReadObject(root, tree, 1);
    loader.ResolveFixups();
    loader.CallLoaded(lines);
}

}  // namespace

std::unique_ptr<TComponent> ReadComponentText(std::string_view Text, const TFormReadOptions& Options)
{
    std::unique_ptr<TObjectNode> tree = TParser(Text).ParseFile();
    // Finds the root's class with the caller's edition, which may be neutral. The real loader
    // below then uses the edition of the class found for the components inside.
    TLoader probe(Options, Options.Edition);
    const TClassInfo& info = probe.LookUpClass(*tree);
    if (!info.CanCreate()) Fail(tree->Line, "Class " + info.Name() + " cannot be created");
    TLoader loader(Options, EditionFor(Options, info));

    // A designing root gets its state in its constructor from a designing host.
    TComponent designHost(nullptr);
    designHost.SetDesigning(true);
    // Declared after the host, so that it is destroyed before it when an exception leaves the
    // function.
    std::unique_ptr<TComponent> root;
    try {
        root = info.Create(Options.Designing ? &designHost : nullptr);
    } catch (const Exception& e) {
        Fail(tree->Line, e.Message());
    }
    if (Options.Designing) {
        // The host owns the root during loading. RemoveComponent hands it back at the end, so the
        // caller receives a root without an owner.
        TComponent& inHost = designHost.InsertComponent(std::move(root));
        LoadTree(loader, inHost, *tree);
        return designHost.RemoveComponent(inHost);
    }
    LoadTree(loader, *root, *tree);
    return root;
}

// Fills a component the caller made. The text is parsed and its class checked before the root is
// touched, so errors up to there leave it as it was.
void ReadComponentTextInto(TComponent& Root, std::string_view Text, const TFormReadOptions& Options)
{
    std::unique_ptr<TObjectNode> tree = TParser(Text).ParseFile();
    TLoader probe(Options, Options.Edition != edNeutral ? Options.Edition : Root.ClassInfo().Edition());
    const TClassInfo& info = probe.LookUpClass(*tree);
    // The root may be of a derived class: a file that holds a TForm can fill an object of a class
    // built on TForm.
    if (!Root.ClassInfo().InheritsFrom(info))
        Fail(tree->Line, "The file holds a " + info.Name() + ", not a " + Root.ClassName());
    TLoader loader(Options, EditionFor(Options, Root.ClassInfo()));
    try {
        LoadTree(loader, Root, *tree);
    } catch (...) {
        // The states are reset before any component is removed, because the loader's list points
        // at the removed ones too.
        for (TComponent* c : loader.Loaded()) {
            c->SetLoading(false);
            c->SetReading(false);
        }
        // Takes out what this load added directly to the root; each component is destroyed at the
        // end of its pass. Components the root had before stay.
        for (TComponent* c : loader.CreatedInRoot())
            std::unique_ptr<TComponent> doomed = Root.RemoveComponent(*c);
        throw;
    }
}

std::unique_ptr<TComponent> ReadComponentStream(TStream& Stream, const TFormReadOptions& Options)
{
    // Reads from the current position to the end. A position beyond the end gives a negative size,
    // which is treated as empty text and fails in the parser.
    int64_t size = Stream.Size() - Stream.Position();
    std::string text(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    if (!text.empty()) Stream.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    return ReadComponentText(text, Options);
}

std::unique_ptr<TComponent> ReadComponentFile(const std::string& FileName, const TFormReadOptions& Options)
{
    TMemoryStream stream;
    stream.LoadFromFile(FileName);
    return ReadComponentStream(stream, Options);
}

// With a neutral edition the root's own class decides how values are written.
std::string WriteComponentText(const TComponent& Root, TEdition Edition)
{
    TWriter writer(Root, Edition != edNeutral ? Edition : Root.ClassInfo().Edition());
    writer.WriteObject(Root, 0);
    return writer.Take();
}

void WriteComponentStream(TStream& Stream, const TComponent& Root, TEdition Edition)
{
    std::string text = WriteComponentText(Root, Edition);
    Stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void WriteComponentFile(const std::string& FileName, const TComponent& Root, TEdition Edition)
{
    // The text is complete in memory before the file is touched, so an exception while writing the
    // components leaves an existing file as it was.
    TMemoryStream stream;
    WriteComponentStream(stream, Root, Edition);
    stream.SaveToFile(FileName);
}

// The counterpart of ScanString. Control characters leave the quotes and become decimal codes: A,
// a line feed and B give 'A'#10'B'. Digits in the text are always quoted, so they cannot run into
// a code before them. Bytes from 128 up stay inside the quotes unchanged.
std::string QuotedFormString(std::string_view Text)
{
    if (Text.empty()) return "''";
    std::string out;
    bool inQuote = false;
    for (char c : Text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) {
            if (inQuote) {
                out += '\'';
                inQuote = false;
            }
            out += '#' + std::to_string(u);
            continue;
        }
        if (!inQuote) {
            out += '\'';
            inQuote = true;
        }
        out += c;
        // A quote inside the text is doubled: It's becomes 'It''s'.
        if (c == '\'') out += '\'';
    }
    if (inQuote) out += '\'';
    return out;
}

}  // namespace orv
