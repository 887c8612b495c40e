/*
 * Tests read_line_icon and read_path_data, which read a small subset of SVG into a LineIcon:
 * straight-line paths, a viewBox, and stroke width, cap and join. steps_of writes a parsed path
 * out as text, so expected paths can be given as "M4,8 L20,8"-style strings. The built-in account
 * and settings documents must read back to known paths and attributes. edited derives refused
 * documents from the account icon by swapping one piece, and each case checks the exact refusal
 * text, including the line it names. The path-data cases cover the spellings of moves, relative
 * lines, repeats and closing.
 */
#include "ui/view/theme/line_icon.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/view/theme/icons.hpp"
#include "ui/view/theme/path_data.hpp"

namespace velk {
namespace {

// A path as absolute moves and lines, e.g. "M4,8 L20,8", so that a failed
// case shows what the reader made of the data. Qt closes a subpath with a line
// back to its start.
std::string steps_of(const QPainterPath& path) {
    // Every element that is not a move is written as L. That is enough here because the reader
    // accepts only straight-line commands, as the curve and arc refusals show. QString::number
    // drops trailing zeros, so 20.0 prints as "20" and 0.75 as "0.75".
    std::string steps;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (!steps.empty()) steps += ' ';
        steps += element.isMoveTo() ? 'M' : 'L';
        steps += QString::number(element.x).toStdString() + "," +
                 QString::number(element.y).toStdString();
    }
    return steps;
}

// The document with every value quoted with ' instead of ".
std::string single_quoted(std::string_view document) {
    // Swaps every double quote for a single one, to check that the reader accepts either quoting
    // of attribute values.
    std::string quoted(document);
    std::ranges::replace(quoted, '"', '\'');
    return quoted;
}

TEST(LineIcon, BuiltInDocumentsAreExactAndRead) {
    // The documents stay byte for byte as drawn; only their reading is velk's.
    EXPECT_EQ(account_icon.size(), 259u);
    EXPECT_EQ(settings_icon.size(), 248u);
    // The account icon is three horizontal lines starting at x 4, with lengths 16, 12 and 8.
    const std::vector<std::string> account_paths = {"M4,8 L20,8", "M4,12 L16,12", "M4,16 L12,16"};
    const struct {
        const char* name;
        std::string document;
        std::vector<std::string> paths;
    } cases[] = {
        {"account", std::string(account_icon), account_paths},
        {"settings",
         std::string(settings_icon),
         {"M4,4 L14,4 L20,10 L20,20 L4,20 L4,4", "M14,4 L14,10 L20,10"}},
        {"account quoted with '", single_quoted(account_icon), account_paths},
        {"account with an XML declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + std::string(account_icon), account_paths},
    };
    // The settings path ends with a line back to 4,4 because its data closes the subpath. Every
    // document must also give a 0 0 24 24 viewBox, a stroke width of 1.5, square caps and miter
    // joins.
    for (const auto& c : cases) {
        const Result<LineIcon> icon = read_line_icon(c.document);
        ASSERT_TRUE(icon.has_value()) << c.name << ": " << icon.error();
        std::vector<std::string> paths;
        for (const QPainterPath& path : icon->paths) paths.push_back(steps_of(path));
        EXPECT_EQ(paths, c.paths) << c.name;
        EXPECT_EQ(icon->view_box, QRectF(0, 0, 24, 24)) << c.name;
        EXPECT_EQ(icon->stroke_width, 1.5) << c.name;
        EXPECT_EQ(icon->cap, Qt::SquareCap) << c.name;
        EXPECT_EQ(icon->join, Qt::MiterJoin) << c.name;
    }
}

TEST(PathData, StraightLinesInEveryWritingOfThem) {
    const struct {
        const char* data;
        const char* steps;
    } cases[] = {
        {"M4 8H20", "M4,8 L20,8"},
        {"M4 8h16", "M4,8 L20,8"},
        {"m4 8 v4 h-2 l1 1", "M4,8 L4,12 L2,12 L3,13"},
        {"M4 4h10l6 6v10H4Z", "M4,4 L14,4 L20,10 L20,20 L4,20 L4,4"},
        // After closing, a relative move starts from where the closed subpath began.
        {"M4 4h2v2z m1 1h1", "M4,4 L6,4 L6,6 L4,4 M5,5 L6,5"},
        // Numbers after a command repeat it; after a move they are lines.
        {"M0 0 4 4 8 0", "M0,0 L4,4 L8,0"},
        {"m1 1 2 2", "M1,1 L3,3"},
        {"M0 0h1 2 3", "M0,0 L1,0 L3,0 L6,0"},
        // Commas, no separator before a minus or a second point, fractions, exponents.
        {"M4,8L-2-3", "M4,8 L-2,-3"},
        {"M.5.5l1.5.25", "M0.5,0.5 L2,0.75"},
        {"  M1e1 2E0\n\tL0 0  ", "M10,2 L0,0"},
    };
    for (const auto& c : cases) {
        const Result<QPainterPath> path = read_path_data(c.data);
        ASSERT_TRUE(path.has_value()) << c.data << ": " << path.error();
        EXPECT_EQ(steps_of(*path), c.steps) << c.data;
    }
}

// The account icon with one piece of it replaced.
std::string edited(std::string_view from, std::string_view to) {
    // Only the first occurrence of the piece is replaced. A piece missing from the account icon
    // fails the expectation, naming that piece.
    std::string document(account_icon);
    const auto at = document.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return document.replace(at, from.size(), to);
}

// Each case changes one thing about the account icon and expects the reader to refuse the result
// with the given message. Messages such as "Premature end of document." come from the XML parser
// and are passed through after the same "Icon refused at line N:" prefix. A refusal about the icon
// as a whole, "it draws no line", names no line.
TEST(LineIcon, RefusesWhatLiesBeyondItsPartOfSvg) {
    const std::string_view first_line = R"(<path d="M4 8h16"/>)";
    const std::string_view root_end = R"(stroke-linejoin="miter">)";
    const std::string_view namespace_attribute = R"(xmlns="http://www.w3.org/2000/svg" )";
    const auto with_path = [&](std::string_view data) {
        return edited(first_line, "<path d=\"" + std::string(data) + "\"/>");
    };
    const auto with_root_attribute = [&](std::string_view attribute) {
        return edited(root_end, "stroke-linejoin=\"miter\" " + std::string(attribute) + ">");
    };
    const struct {
        const char* name;
        std::string document;
        const char* refusal;
    } cases[] = {
        {"unknown element", edited(first_line, "<g></g>"),
         "Icon refused at line 2: element <g> is not supported here"},
        {"element inside a path",
         edited(first_line, R"(<path d="M4 8h16"><title>x</title></path>)"),
         "Icon refused at line 2: <path> must not hold other elements"},
        {"root other than svg", R"(<path xmlns="http://www.w3.org/2000/svg" d="M4 8h16"/>)",
         "Icon refused at line 1: element <path> is not supported here"},
        {"no SVG namespace", edited(namespace_attribute, ""),
         "Icon refused at line 1: element <svg> is not in the SVG namespace"},
        {"curve", with_path("M4 8C4 4 8 4 8 8"),
         "Icon refused at line 2: path command C is not supported"},
        {"arc", with_path("M4 8a2 2 0 0 1 4 0"),
         "Icon refused at line 2: path command a is not supported"},
        {"unknown path command", with_path("M4 8X4 4"),
         "Icon refused at line 2: path command X is not supported"},
        {"data not starting with a move", with_path("L4 8"),
         "Icon refused at line 2: path data must start with M"},
        {"empty data", with_path(""), "Icon refused at line 2: path data must start with M"},
        {"command short of numbers", with_path("M4 8h"),
         "Icon refused at line 2: path command h lacks a number"},
        {"number after closing", with_path("M4 8h4z 4"),
         "Icon refused at line 2: path data has \"4\" where a command belongs"},
        {"plus sign", with_path("M4 8h+4"),
         "Icon refused at line 2: path command h lacks a number"},
        {"infinity", with_path("M4 8h-inf"),
         "Icon refused at line 2: path command h lacks a number"},
        {"path without data", edited(first_line, "<path/>"),
         "Icon refused at line 2: <path> has no path data"},
        {"transform", edited(first_line, R"xml(<path d="M4 8h16" transform="scale(2)"/>)xml"),
         "Icon refused at line 2: attribute transform is not supported on <path>"},
        {"own stroke on a path", edited(first_line, R"(<path d="M4 8h16" stroke="red"/>)"),
         "Icon refused at line 2: attribute stroke is not supported on <path>"},
        {"transform on the root", with_root_attribute(R"xml(transform="scale(2)")xml"),
         "Icon refused at line 1: attribute transform is not supported on <svg>"},
        {"attribute of another namespace", with_root_attribute(R"(xmlns:x="urn:x" x:id="a")"),
         "Icon refused at line 1: attribute x:id is not supported on <svg>"},
        {"missing viewBox", edited(R"(viewBox="0 0 24 24" )", ""),
         "Icon refused at line 1: <svg> has no viewBox"},
        {"viewBox of three numbers", edited(R"(viewBox="0 0 24 24")", R"(viewBox="0 0 24")"),
         "Icon refused at line 1: viewBox \"0 0 24\" is not four numbers"},
        {"viewBox not a number", edited(R"(viewBox="0 0 24 24")", R"(viewBox="0 0 -nan 24")"),
         "Icon refused at line 1: viewBox \"0 0 -nan 24\" is not four numbers"},
        {"empty viewBox", edited(R"(viewBox="0 0 24 24")", R"(viewBox="0 0 0 24")"),
         "Icon refused at line 1: viewBox \"0 0 0 24\" is empty"},
        {"fill not none", edited(R"(fill="none")", R"(fill="black")"),
         "Icon refused at line 1: <svg> needs fill=\"none\""},
        {"fill left to its default", edited(R"(fill="none" )", ""),
         "Icon refused at line 1: <svg> needs fill=\"none\""},
        {"fixed stroke colour", edited(R"(stroke="currentColor")", R"(stroke="#F4ECDD")"),
         "Icon refused at line 1: <svg> needs stroke=\"currentColor\""},
        {"zero stroke width", edited(R"(stroke-width="1.5")", R"(stroke-width="0")"),
         "Icon refused at line 1: stroke-width \"0\" is not a positive number"},
        {"stroke width with a unit", edited(R"(stroke-width="1.5")", R"(stroke-width="1.5px")"),
         "Icon refused at line 1: stroke-width \"1.5px\" is not a positive number"},
        {"width of two numbers", edited(R"(width="24")", R"(width="24 24")"),
         "Icon refused at line 1: width \"24 24\" is not a positive number"},
        {"unknown line cap", edited(R"(stroke-linecap="square")", R"(stroke-linecap="triangle")"),
         "Icon refused at line 1: stroke-linecap \"triangle\" is not supported"},
        {"unknown line join", edited(R"(stroke-linejoin="miter")", R"(stroke-linejoin="arcs")"),
         "Icon refused at line 1: stroke-linejoin \"arcs\" is not supported"},
        {"text", edited(first_line, "Account" + std::string(first_line)),
         "Icon refused at line 2: text is not supported"},
        {"only a move",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" )"
         R"(stroke="currentColor"><path d="M4 8"/></svg>)",
         "Icon refused: it draws no line"},
        {"cut short in a value", std::string(account_icon.substr(0, account_icon.find("h16"))),
         "Icon refused at line 2: Premature end of document."},
        {"element after the root", std::string(account_icon) + std::string(first_line),
         "Icon refused at line 6: Extra content at end of document."},
        {"duplicate attribute", with_root_attribute(R"(fill="none")"),
         "Icon refused at line 1: Attribute 'fill' redefined."},
        {"comment", edited(first_line, "<!-- lines -->" + std::string(first_line)),
         "Icon refused at line 2: comments are not supported"},
        {"entity reference as text", edited(first_line, "&lt;" + std::string(first_line)),
         "Icon refused at line 2: text is not supported"},
        {"CDATA section", edited(first_line, "<![CDATA[M4 8h16]]>"),
         "Icon refused at line 2: text is not supported"},
        {"document type", "<!DOCTYPE svg>\n" + std::string(account_icon),
         "Icon refused at line 1: document type declarations are not supported"},
        {"processing instruction", "<?xml-stylesheet href=\"a.css\"?>" + std::string(account_icon),
         "Icon refused at line 1: processing instructions are not supported"},
    };
    // A refused document must give no icon at all, and its error must match the expected text
    // exactly.
    for (const auto& c : cases) {
        const Result<LineIcon> icon = read_line_icon(c.document);
        ASSERT_FALSE(icon.has_value()) << c.name;
        EXPECT_EQ(icon.error(), c.refusal) << c.name;
    }
}

}  // namespace
}  // namespace velk
