#include "ui/view/theme/line_icon.hpp"

#include <QPainter>
#include <QPen>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "ui/view/theme/path_data.hpp"
#include "ui/view/theme/svg_numbers.hpp"

// The Windows build's Qt leaves out every feature velk does not name; this one it needs.
#if !QT_CONFIG(xmlstreamreader)
#error "line icons are read with QXmlStreamReader: build Qt with the xmlstreamreader feature"
#endif

namespace velk {
namespace {

constexpr QStringView svg_namespace = u"http://www.w3.org/2000/svg";

constexpr std::array svg_attributes = {
    QLatin1String("viewBox"),        QLatin1String("width"),          QLatin1String("height"),
    QLatin1String("fill"),           QLatin1String("stroke"),         QLatin1String("stroke-width"),
    QLatin1String("stroke-linecap"), QLatin1String("stroke-linejoin")};
constexpr std::array path_attributes = {QLatin1String("d")};

// SVG's own default, which Qt's pen does not share.
constexpr qreal svg_miter_limit = 4;

template <class T>
struct Keyword {
    QStringView name;
    T value;
};

// The first keyword of each is SVG's default.
constexpr std::array<Keyword<Qt::PenCapStyle>, 3> line_caps = {
    {{u"butt", Qt::FlatCap}, {u"round", Qt::RoundCap}, {u"square", Qt::SquareCap}}};
constexpr std::array<Keyword<Qt::PenJoinStyle>, 3> line_joins = {
    {{u"miter", Qt::MiterJoin}, {u"round", Qt::RoundJoin}, {u"bevel", Qt::BevelJoin}}};

std::string text_of(QStringView text) {
    return text.toString().toStdString();
}

std::string text_of(QLatin1String text) {
    return std::string(text.data(), static_cast<std::size_t>(text.size()));
}

Result<void> only_known_attributes(const QXmlStreamReader& xml,
                                   std::span<const QLatin1String> known) {
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const auto is_named = [&](QLatin1String name) { return attribute.name() == name; };
        const bool is_known =
            attribute.namespaceUri().isEmpty() && std::ranges::any_of(known, is_named);
        if (!is_known) {
            return failure("attribute " + text_of(attribute.qualifiedName()) +
                           " is not supported on <" + text_of(xml.name()) + ">");
        }
    }
    return {};
}

Result<void> requires_value(const QXmlStreamAttributes& attributes, QLatin1String name,
                            QLatin1String value) {
    if (attributes.value(name) == value) return {};
    return failure("<svg> needs " + text_of(name) + "=\"" + text_of(value) + "\"");
}

// A length or stroke width: one number above zero.
Result<qreal> positive_number(const QXmlStreamAttributes& attributes, QLatin1String name,
                              qreal absent) {
    if (!attributes.hasAttribute(name)) return absent;
    const std::string text = text_of(attributes.value(name));
    const auto numbers = numbers_in(text);
    if (!numbers || numbers->size() != 1 || numbers->front() <= 0) {
        return failure(text_of(name) + " \"" + text + "\" is not a positive number");
    }
    return numbers->front();
}

template <class T, std::size_t N>
Result<T> keyword(const QXmlStreamAttributes& attributes, QLatin1String name,
                  const std::array<Keyword<T>, N>& keywords) {
    if (!attributes.hasAttribute(name)) return keywords.front().value;
    const QStringView value = attributes.value(name);
    for (const Keyword<T>& keyword : keywords) {
        if (value == keyword.name) return keyword.value;
    }
    return failure(text_of(name) + " \"" + text_of(value) + "\" is not supported");
}

Result<QRectF> view_box(const QXmlStreamAttributes& attributes) {
    if (!attributes.hasAttribute(QLatin1String("viewBox"))) return failure("<svg> has no viewBox");
    const std::string text = text_of(attributes.value(QLatin1String("viewBox")));
    const auto numbers = numbers_in(text);
    if (!numbers || numbers->size() != 4) {
        return failure("viewBox \"" + text + "\" is not four numbers");
    }
    const QRectF box((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
    if (box.width() <= 0 || box.height() <= 0) return failure("viewBox \"" + text + "\" is empty");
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

// The icon's view box and pen, from the root's attributes.
Result<LineIcon> read_svg(const QXmlStreamReader& xml) {
    const QXmlStreamAttributes attributes = xml.attributes();
    const Result<void> known = only_known_attributes(xml, svg_attributes);
    // Only lines are drawn, and in the button's tint.
    const Result<void> fill =
        requires_value(attributes, QLatin1String("fill"), QLatin1String("none"));
    const Result<void> stroke =
        requires_value(attributes, QLatin1String("stroke"), QLatin1String("currentColor"));
    // Width and height size the document in other viewers; the button sizes its icon itself.
    const Result<qreal> width = positive_number(attributes, QLatin1String("width"), 1);
    const Result<qreal> height = positive_number(attributes, QLatin1String("height"), 1);
    const Result<QRectF> box = view_box(attributes);
    const Result<qreal> stroke_width =
        positive_number(attributes, QLatin1String("stroke-width"), 1);
    const Result<Qt::PenCapStyle> cap =
        keyword(attributes, QLatin1String("stroke-linecap"), line_caps);
    const Result<Qt::PenJoinStyle> join =
        keyword(attributes, QLatin1String("stroke-linejoin"), line_joins);
    if (const std::string* refusal =
            first_refusal(known, fill, stroke, width, height, box, stroke_width, cap, join)) {
        return failure(*refusal);
    }
    return LineIcon{
        .paths = {}, .view_box = *box, .stroke_width = *stroke_width, .cap = *cap, .join = *join};
}

Result<QPainterPath> read_path(const QXmlStreamReader& xml) {
    if (Result<void> known = only_known_attributes(xml, path_attributes); !known) {
        return failure(std::move(known.error()));
    }
    if (!xml.attributes().hasAttribute(QLatin1String("d")))
        return failure("<path> has no path data");
    return read_path_data(text_of(xml.attributes().value(QLatin1String("d"))));
}

// Reads one element into the icon: the root, or a path directly inside it.
Result<void> read_element(const QXmlStreamReader& xml, int depth, LineIcon& icon) {
    const QStringView expected = depth == 0 ? u"svg" : u"path";
    if (depth > 1 || xml.name() != expected) {
        return failure("element <" + text_of(xml.qualifiedName()) + "> is not supported here");
    }
    if (xml.namespaceUri() != svg_namespace) {
        return failure("element <" + text_of(xml.qualifiedName()) +
                       "> is not in the SVG namespace");
    }
    if (depth == 0) {
        Result<LineIcon> root = read_svg(xml);
        if (!root) return failure(std::move(root.error()));
        icon = std::move(*root);
        return {};
    }
    Result<QPainterPath> path = read_path(xml);
    if (!path) return failure(std::move(path.error()));
    icon.paths.push_back(std::move(*path));
    return {};
}

// Reads the next piece of the document; whitespace and comments pass.
Result<void> read_token(QXmlStreamReader& xml, int& depth, LineIcon& icon) {
    switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Comment:
            return {};
        case QXmlStreamReader::StartElement: {
            Result<void> read = read_element(xml, depth, icon);
            ++depth;
            return read;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            return {};
        case QXmlStreamReader::Characters:
            if (xml.isWhitespace()) return {};
            return failure("text is not supported");
        case QXmlStreamReader::Invalid:
            return failure("not well-formed XML: " + text_of(xml.errorString()));
        default:
            return failure(text_of(xml.tokenString()) + " is not supported");
    }
}

}  // namespace

Result<LineIcon> read_line_icon(std::string_view document) {
    QXmlStreamReader xml(QByteArray(document.data(), static_cast<qsizetype>(document.size())));
    LineIcon icon;
    int depth = 0;
    while (!xml.atEnd()) {
        if (Result<void> read = read_token(xml, depth, icon); !read) {
            return failure("Icon refused at line " + std::to_string(xml.lineNumber()) + ": " +
                           read.error());
        }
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
