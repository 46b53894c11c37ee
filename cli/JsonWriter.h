#pragma once

// A small JSON writer that keeps the order of keys as written and prints numbers so that they
// read back to the same double; values that are not finite become "inf", "-inf" and "nan".

#include <QString>

#include <string>
#include <vector>

class JsonWriter {
public:
    explicit JsonWriter(int indent = 2) : indent_(indent) {}

    JsonWriter& BeginObject(const char* key = nullptr);
    JsonWriter& EndObject();
    JsonWriter& BeginArray(const char* key = nullptr);
    JsonWriter& EndArray();

    JsonWriter& Number(const char* key, double value);
    JsonWriter& Number(double value) { return Number(nullptr, value); }
    JsonWriter& Int(const char* key, long long value);
    JsonWriter& Bool(const char* key, bool value);
    JsonWriter& Null(const char* key);
    JsonWriter& String(const char* key, const QString& value);
    JsonWriter& Numbers(const char* key, const std::vector<double>& values);

    const std::string& Text() const { return out_; }

    static std::string NumberText(double value);
    static std::string Quote(const QString& text);

private:
    void Prefix(const char* key);
    void NewLine();
    void Open(const char* key, char bracket);
    void Close(char bracket);

    std::string out_;
    std::vector<bool> first_; // per open container: nothing written in it yet
    int indent_;
};
