// The conversions between a field's bytes and its text, one call each.

#include <benchmark/benchmark.h>

#include <string>

#include "core/executable/conversions.h"
#include "core/executable/failures.h"

namespace quelltide {
namespace {

// The field row is looked up before the loop, so only the conversion is timed. DoNotOptimize keeps
// the compiler from dropping a call whose result nobody uses.
void DisplayConversion(benchmark::State& state, int field, Bytes bytes) {
    const Field& row = fieldByNumber(field);
    for (auto _ : state)
        benchmark::DoNotOptimize(displayText(row, bytes));
}
// Lowest byte first these are 0x7530, or 30000, the number that SaveConversion turns back into
// bytes for the same field.
BENCHMARK_CAPTURE(DisplayConversion, FourByteInteger, 3, Bytes{0x30, 0x75, 0x00, 0x00});
BENCHMARK_CAPTURE(DisplayConversion, OneByteInteger, 6, Bytes{0x6E});
BENCHMARK_CAPTURE(DisplayConversion, Name, 18,
                  Bytes{'M', 'O', 'D', 'E', 'L', 'S', '/', 'F', 'O', 'N', 'T', 'S', '.', 'T', 'X', 'D'});

void IntegerConversion(benchmark::State& state, std::string text) {
    for (auto _ : state)
        benchmark::DoNotOptimize(parseInteger(text));
}
BENCHMARK_CAPTURE(IntegerConversion, Decimal, std::string("2147483647"));
BENCHMARK_CAPTURE(IntegerConversion, Hexadecimal, std::string("$FFFFFFFF"));
// Leading blanks, a minus sign and a hexadecimal prefix in one text, worth -31.
BENCHMARK_CAPTURE(IntegerConversion, BlanksSignAndPrefix, std::string("   -0x1F"));

// The refused text costs an exception, which ends the Save that asked for it.
void IntegerConversionRefused(benchmark::State& state) {
    const std::string text = "abc";
    for (auto _ : state) {
        // The try block sits inside the loop, so each iteration pays for its own throw and catch
        // and the run goes on.
        try {
            benchmark::DoNotOptimize(parseInteger(text));
        } catch (const ConvertError& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
}
BENCHMARK(IntegerConversionRefused);

void SaveConversion(benchmark::State& state, int field, std::string text) {
    const Field& row = fieldByNumber(field);
    for (auto _ : state)
        benchmark::DoNotOptimize(saveBytes(row, text));
}
BENCHMARK_CAPTURE(SaveConversion, FourByteInteger, 3, std::string("30000"));
// 300 is above 255, the most one byte holds. SaveConversion catches nothing, so this relies on
// saveBytes taking such a number without throwing.
BENCHMARK_CAPTURE(SaveConversion, OneByteInteger, 6, std::string("300"));
BENCHMARK_CAPTURE(SaveConversion, NameCut, 23, std::string("ABCDEFGHIJKLMNOPQRST"));

// What one Save converts when both groups are written.
void SaveConversionOfEveryDefaultText(benchmark::State& state) {
    // One iteration goes through the whole table, so the reported time is for all fields together.
    for (auto _ : state) {
        for (const Field& field : kFields)
            benchmark::DoNotOptimize(saveBytes(field, field.defaultText));
    }
}
BENCHMARK(SaveConversionOfEveryDefaultText);

} // namespace
} // namespace quelltide
