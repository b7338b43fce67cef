/*
 * Declares the message builders of stream_messages, each returning a finished string in the
 * window's language. Every one but AtLine gives the bare message, and the reader passes each
 * through AtLine so that it names its line.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace halvane {

// Every text the stream reader reports, in the window's language.
namespace stream_messages {

std::string AtLine(std::uint64_t line, std::string_view message);  // "第N行：…"
std::string NewerProtocol(std::int64_t protocol);
std::string BadProtocol();
std::string LineTooLong(std::size_t limit);
std::string TooManyItems(std::size_t limit);
std::string TooManyRows(std::uint64_t limit);
std::string RefreshTooLarge(std::uint64_t limit);
std::string TooMuchJunk(std::uint64_t lines);
// detail is placed in the text unchanged, as the JSON reader's error and offset.
std::string NotJson(std::string_view detail);
std::string NotAnObject();
std::string UnknownType(std::string_view type);
std::string MissingType();
std::string HeaderFirst();
std::string SecondHeader();
std::string DeltaBeforeSnapshot();
std::string BadRefresh();
// expected comes first, then the number the line carried.
std::string RefreshGap(std::uint64_t expected, std::uint64_t found);
std::string NotAList(std::string_view name);
std::string RowNotObject();
std::string FieldNotText(std::string_view field);
std::string BadOccurrence();
std::string BadKey();
std::string DuplicateKey();
std::string UnknownKey();
std::string CutOff();

}  // namespace stream_messages
}  // namespace halvane
