#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string JsonWriter::NumberText(double value) {
    if (std::isnan(value)) return "\"nan\"";
    if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
    if (value == 0) return "0"; // also for -0
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value); // shortest text that reads back exactly
    return std::string(buf, res.ptr);
}

std::string JsonWriter::Quote(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::string out = "\"";
    for (unsigned char ch : utf8) {
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (ch < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                out += buf;
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    return out + "\"";
}

void JsonWriter::NewLine() {
    out_ += '\n';
    out_.append(first_.size() * static_cast<size_t>(indent_), ' ');
}

void JsonWriter::Prefix(const char* key) {
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
        NewLine();
    }
    if (key) out_ += Quote(QString::fromUtf8(key)) + ": ";
}

void JsonWriter::Open(const char* key, char bracket) {
    Prefix(key);
    out_ += bracket;
    first_.push_back(true);
}

void JsonWriter::Close(char bracket) {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) NewLine();
    out_ += bracket;
}

JsonWriter& JsonWriter::BeginObject(const char* key) {
    Open(key, '{');
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Close('}');
    if (first_.empty()) out_ += '\n';
    return *this;
}

JsonWriter& JsonWriter::BeginArray(const char* key) {
    Open(key, '[');
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Number(const char* key, double value) {
    Prefix(key);
    out_ += NumberText(value);
    return *this;
}

JsonWriter& JsonWriter::Null(const char* key) {
    Prefix(key);
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::Int(const char* key, long long value) {
    Prefix(key);
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(const char* key, bool value) {
    Prefix(key);
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::String(const char* key, const QString& value) {
    Prefix(key);
    out_ += Quote(value);
    return *this;
}

JsonWriter& JsonWriter::Numbers(const char* key, const std::vector<double>& values) {
    // Short lists stay on one line.
    Prefix(key);
    out_ += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out_ += ", ";
        out_ += NumberText(values[i]);
    }
    out_ += ']';
    return *this;
}
