#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <functional>

namespace glimmerix
{

// Writes `head` with an array of `count` objects under `arrayKey` to `out`, one object at a time,
// exactly as QJsonDocument(head + the whole array).toJson(QJsonDocument::Indented) would: a large
// listing is never held whole in memory. `element(i)` makes the i-th object. False when writing
// failed (a closed pipe, a full disk).
bool writeIndentedJsonStream(std::FILE *out, const QJsonObject &head, const QString &arrayKey,
    qsizetype count, const std::function<QJsonObject(qsizetype)> &element);

} // namespace glimmerix
