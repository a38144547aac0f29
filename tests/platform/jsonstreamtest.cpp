// The streamed JSON listing against the whole document laid out by Qt.

#include "platform/jsonstream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>

using namespace glimmerix;

namespace
{

QByteArray streamed(const QJsonObject &head, const QString &key, const QJsonArray &elements)
{
    std::FILE *file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(writeIndentedJsonStream(file, head, key, elements.size(),
        [&elements](qsizetype i) { return elements.at(i).toObject(); }));
    QByteArray bytes(std::ftell(file), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, std::size_t(bytes.size()), file),
        std::size_t(bytes.size()));
    std::fclose(file);
    return bytes;
}

TEST(JsonStream, ByteForByteWhatTheWholeDocumentWouldBe)
{
    const QJsonObject nested { { "list", QJsonArray { 1, "two", QJsonObject { { "x", 3 } } } },
        { "empty", QJsonObject {} } };
    const struct {
        const char *name;
        QJsonObject head;
        QString key;
        QJsonArray elements;
    } cases[] = {
        { "no elements", { { "caption", "c" } }, "items", {} },
        { "one element", { { "caption", "c" } }, "items", { QJsonObject { { "a", 1 } } } },
        { "key sorted before the head's keys", { { "zeta", true } }, "items",
            { QJsonObject { { "b", 2.5 }, { "a", QJsonValue::Null } }, QJsonObject {} } },
        { "texts to escape and nesting", { { "caption", "line\n\"quoted\" <b> 写真 \u0001" } },
            "items", { nested, QJsonObject { { "path", "/a b/ü.jpg" } }, nested } },
        { "head alone", {}, "items", { QJsonObject { { "k", "v" } } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject whole = c.head;
        whole.insert(c.key, c.elements);
        EXPECT_EQ(streamed(c.head, c.key, c.elements),
            QJsonDocument(whole).toJson(QJsonDocument::Indented));
    }
}

} // namespace
