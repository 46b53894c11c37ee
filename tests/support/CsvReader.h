#pragma once

// A strict reader of CSV as RFC 4180 defines it, independent of the writer under test: records end
// with CR LF, fields are separated by commas, a field in quotes may hold commas, CR, LF and
// doubled quotes. Each field remembers whether it was quoted.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct CsvField {
    QString Text;
    bool Quoted = false;
    bool operator==(const QString& text) const { return Text == text; }
};
using CsvRecord = std::vector<CsvField>;

// The records, or nothing when the text breaks the rules (a bare LF or CR ending a record, a quote
// inside an unquoted field, text after a closing quote, an unclosed quote, a missing final CR LF).
// With `lineEnd` "\n" it reads files that end their records with LF only (LibreOffice's export).
inline std::optional<std::vector<CsvRecord>> ReadCsv(const QByteArray& bytes,
                                                     const QByteArray& lineEnd = "\r\n") {
    std::vector<CsvRecord> records;
    CsvRecord record;
    QByteArray field;
    bool quoted = false;
    qsizetype i = 0;
    auto endField = [&] {
        record.push_back({QString::fromUtf8(field), quoted});
        field.clear();
        quoted = false;
    };
    while (i < bytes.size()) {
        if (bytes[i] == '"' && field.isEmpty() && !quoted) {
            quoted = true;
            ++i;
            for (;;) {
                if (i >= bytes.size()) return std::nullopt;
                if (bytes[i] == '"') {
                    if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += bytes[i++];
            }
            if (i < bytes.size() && bytes[i] != ',' && !bytes.mid(i).startsWith(lineEnd)) return std::nullopt;
            continue;
        }
        if (bytes[i] == ',') {
            endField();
            ++i;
        } else if (bytes.mid(i).startsWith(lineEnd)) {
            endField();
            records.push_back(std::move(record));
            record.clear();
            i += lineEnd.size();
        } else if (bytes[i] == '"' || bytes[i] == '\r' || bytes[i] == '\n' || quoted) {
            return std::nullopt;
        } else {
            field += bytes[i++];
        }
    }
    if (!record.empty() || !field.isEmpty() || quoted) return std::nullopt; // no final line end
    return records;
}
