#include "ui/view/theme/line_icon.hpp"

#include <QByteArray>
#include <QPainter>
#include <QPen>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "ui/view/theme/path_data.hpp"
#include "ui/view/theme/svg_numbers.hpp"

namespace velk {
namespace {

constexpr QStringView svg_namespace = u"http://www.w3.org/2000/svg";

// Namespace declarations are not attributes to the reader; these are all the root may carry.
constexpr std::array<std::string_view, 8> svg_attributes = {
    "viewBox", "width",        "height",         "fill",
    "stroke",  "stroke-width", "stroke-linecap", "stroke-linejoin"};
constexpr std::array<std::string_view, 1> path_attributes = {"d"};

// SVG's own default, which Qt's pen does not share.
constexpr qreal svg_miter_limit = 4;

template <class T>
struct Keyword {
    std::string_view name;
    T value;
};

// The first keyword of each is SVG's default.
constexpr std::array<Keyword<Qt::PenCapStyle>, 3> line_caps = {
    {{"butt", Qt::FlatCap}, {"round", Qt::RoundCap}, {"square", Qt::SquareCap}}};
constexpr std::array<Keyword<Qt::PenJoinStyle>, 3> line_joins = {
    {{"miter", Qt::MiterJoin}, {"round", Qt::RoundJoin}, {"bevel", Qt::BevelJoin}}};

std::string text_of(QStringView text) {
    return text.toString().toStdString();
}

std::optional<std::string> value_of(const QXmlStreamAttributes& attributes, std::string_view name) {
    const QString key = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    if (!attributes.hasAttribute(key)) return std::nullopt;
    return text_of(attributes.value(key));
}

Result<void> only_known_attributes(const QXmlStreamReader& xml,
                                   std::span<const std::string_view> known) {
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const std::string name = text_of(attribute.qualifiedName());
        if (std::ranges::find(known, name) == known.end()) {
            return failure("attribute " + name + " is not supported on <" + text_of(xml.name()) +
                           ">");
        }
    }
    return {};
}

// The element just started, if it is the SVG element of that name.
Result<void> is_svg_element(const QXmlStreamReader& xml, QStringView name) {
    if (xml.name() != name) {
        return failure("element <" + text_of(xml.qualifiedName()) + "> is not supported here");
    }
    if (xml.namespaceUri() != svg_namespace) {
        return failure("element <" + text_of(name) + "> is not in the SVG namespace");
    }
    return {};
}

Result<void> requires_value(const QXmlStreamAttributes& root, std::string_view name,
                            std::string_view value) {
    if (value_of(root, name) == value) return {};
    return failure("<svg> needs " + std::string(name) + "=\"" + std::string(value) + "\"");
}

// A length or stroke width: one number above zero.
Result<qreal> positive_number(const QXmlStreamAttributes& root, std::string_view name,
                              qreal absent) {
    const std::optional<std::string> text = value_of(root, name);
    if (!text) return absent;
    const auto numbers = numbers_in(*text);
    if (!numbers || numbers->size() != 1 || numbers->front() <= 0) {
        return failure(std::string(name) + " \"" + *text + "\" is not a positive number");
    }
    return numbers->front();
}

template <class T, std::size_t N>
Result<T> keyword(const QXmlStreamAttributes& root, std::string_view name,
                  const std::array<Keyword<T>, N>& keywords) {
    const std::optional<std::string> value = value_of(root, name);
    if (!value) return keywords.front().value;
    for (const Keyword<T>& keyword : keywords) {
        if (*value == keyword.name) return keyword.value;
    }
    return failure(std::string(name) + " \"" + *value + "\" is not supported");
}

Result<QRectF> view_box(const QXmlStreamAttributes& root) {
    const std::optional<std::string> text = value_of(root, "viewBox");
    if (!text) return failure("<svg> has no viewBox");
    const auto numbers = numbers_in(*text);
    if (!numbers || numbers->size() != 4) {
        return failure("viewBox \"" + *text + "\" is not four numbers");
    }
    const QRectF box((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
    if (box.width() <= 0 || box.height() <= 0) {
        return failure("viewBox \"" + *text + "\" is empty");
    }
    return box;
}

// The refusal of the first result given that failed, if one did.
template <class... T>
const std::string* first_refusal(const Result<T>&... results) {
    const std::string* refusal = nullptr;
    const auto note = [&refusal](const auto& result) {
        if (!refusal && !result) refusal = &result.error();
    };
    (note(results), ...);
    return refusal;
}

// The icon's view box and pen, from the root element just started.
Result<LineIcon> read_svg(const QXmlStreamReader& xml) {
    const QXmlStreamAttributes root = xml.attributes();
    const Result<void> element = is_svg_element(xml, u"svg");
    const Result<void> known = only_known_attributes(xml, svg_attributes);
    // Only lines are drawn, and in the button's tint.
    const Result<void> fill = requires_value(root, "fill", "none");
    const Result<void> stroke = requires_value(root, "stroke", "currentColor");
    // Width and height size the document in other viewers; the button sizes its icon itself.
    const Result<qreal> width = positive_number(root, "width", 1);
    const Result<qreal> height = positive_number(root, "height", 1);
    const Result<QRectF> box = view_box(root);
    const Result<qreal> stroke_width = positive_number(root, "stroke-width", 1);
    const Result<Qt::PenCapStyle> cap = keyword(root, "stroke-linecap", line_caps);
    const Result<Qt::PenJoinStyle> join = keyword(root, "stroke-linejoin", line_joins);
    if (const std::string* refusal = first_refusal(element, known, fill, stroke, width, height, box,
                                                   stroke_width, cap, join)) {
        return failure(*refusal);
    }
    return LineIcon{
        .paths = {}, .view_box = *box, .stroke_width = *stroke_width, .cap = *cap, .join = *join};
}

// The outline of the path element just started.
Result<QPainterPath> read_path(const QXmlStreamReader& xml) {
    const Result<void> element = is_svg_element(xml, u"path");
    const Result<void> known = only_known_attributes(xml, path_attributes);
    if (const std::string* refusal = first_refusal(element, known)) return failure(*refusal);
    const std::optional<std::string> data = value_of(xml.attributes(), "d");
    if (!data) return failure("<path> has no path data");
    return read_path_data(*data);
}

// Reads the document to its end: one <svg> root holding only empty <path>
// elements, with whitespace between them. Anything else stops the reading with
// the reason as the reader's error, as a fault of XML itself does.
LineIcon read_document(QXmlStreamReader& xml) {
    LineIcon icon;
    const auto refuse = [&xml](const std::string& reason) {
        xml.raiseError(QString::fromStdString(reason));
    };
    int open_elements = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (open_elements == 0) {
                    if (Result<LineIcon> root = read_svg(xml)) {
                        icon = std::move(*root);
                    } else {
                        refuse(root.error());
                    }
                } else if (open_elements == 1) {
                    if (Result<QPainterPath> path = read_path(xml)) {
                        icon.paths.push_back(std::move(*path));
                    } else {
                        refuse(path.error());
                    }
                } else {
                    refuse("<path> must not hold other elements");
                }
                ++open_elements;
                break;
            case QXmlStreamReader::EndElement:
                --open_elements;
                break;
            case QXmlStreamReader::Characters:
                if (!xml.isWhitespace()) refuse("text is not supported");
                break;
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                break;
            case QXmlStreamReader::Comment:
                refuse("comments are not supported");
                break;
            case QXmlStreamReader::DTD:
                refuse("document type declarations are not supported");
                break;
            case QXmlStreamReader::ProcessingInstruction:
                refuse("processing instructions are not supported");
                break;
            default:
                refuse(text_of(xml.tokenString()) + " is not supported");
        }
    }
    return icon;
}

}  // namespace

Result<LineIcon> read_line_icon(std::string_view document) {
    QXmlStreamReader xml(
        QByteArray::fromRawData(document.data(), static_cast<qsizetype>(document.size())));
    LineIcon icon = read_document(xml);
    if (xml.hasError()) {
        return failure("Icon refused at line " + std::to_string(xml.lineNumber()) + ": " +
                       text_of(xml.errorString()));
    }
    if (std::ranges::all_of(icon.paths, &QPainterPath::isEmpty)) {
        return failure("Icon refused: it draws no line");
    }
    return icon;
}

void paint_line_icon(QPainter& painter, const LineIcon& icon, const QRectF& target,
                     const QColor& colour) {
    const QRectF& box = icon.view_box;
    const qreal scale = std::min(target.width() / box.width(), target.height() / box.height());
    QPen pen(colour, icon.stroke_width, Qt::SolidLine, icon.cap, icon.join);
    pen.setMiterLimit(svg_miter_limit);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.center());
    painter.scale(scale, scale);
    painter.translate(-box.center());
    for (const QPainterPath& path : icon.paths) painter.strokePath(path, pen);
    painter.restore();
}

}  // namespace velk
