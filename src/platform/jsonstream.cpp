#include "jsonstream.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace glimmerix
{

namespace
{

// What stands for the array's elements while the frame around them is laid out.
const QString kPlaceholder = QStringLiteral("glimmerix-stream-elements-go-here");

// `json` (one object, indented, ending in a newline) with every line moved right by `indent`
// and no final newline.
QByteArray indented(const QByteArray &json, const QByteArray &indent)
{
    QByteArray out;
    out.reserve(json.size() + json.count('\n') * indent.size());
    qsizetype start = 0;
    while (start < json.size()) {
        qsizetype end = json.indexOf('\n', start);
        if (end < 0)
            end = json.size();
        if (start > 0)
            out += '\n';
        out += indent;
        out.append(json.constData() + start, end - start);
        start = end + 1;
    }
    return out;
}

} // namespace

bool writeIndentedJsonStream(std::FILE *out, const QJsonObject &head, const QString &arrayKey,
    qsizetype count, const std::function<QJsonObject(qsizetype)> &element)
{
    // The frame, with one placeholder element: everything before its line, its indentation and
    // everything after it.
    QJsonObject frame = head;
    frame.insert(arrayKey, QJsonArray { kPlaceholder });
    const QByteArray laidOut = QJsonDocument(frame).toJson(QJsonDocument::Indented);
    const qsizetype marker = laidOut.indexOf(kPlaceholder.toUtf8());
    const qsizetype lineStart = laidOut.lastIndexOf('\n', marker) + 1;
    const qsizetype lineEnd = laidOut.indexOf('\n', marker);
    const QByteArray before = laidOut.left(lineStart);
    const QByteArray indent = laidOut.mid(lineStart, marker - 1 - lineStart);
    const QByteArray after = laidOut.mid(lineEnd);

    const auto put = [out](const QByteArray &bytes) {
        return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out)
            == std::size_t(bytes.size());
    };
    bool written = put(before);
    for (qsizetype i = 0; written && i < count; ++i) {
        QByteArray text = indented(QJsonDocument(element(i)).toJson(QJsonDocument::Indented), indent);
        if (i + 1 < count)
            text += ',';
        text += '\n';
        written = put(text);
    }
    // The line break after the placeholder was written with the last element.
    written = written && put(after.mid(1));
    return std::fflush(out) == 0 && written;
}

} // namespace glimmerix
