#pragma once
// Text commands: literal and whole-word replacement, regular expressions, splitting.

#include "commands/command_result.h"

namespace trevanquil {

CommandAnswer text_replace(const Json& params);
CommandAnswer text_replace_words(const Json& params);
CommandAnswer text_regex_extract(const Json& params);
CommandAnswer text_regex_find_all(const Json& params);
CommandAnswer text_regex_match(const Json& params);
CommandAnswer text_split(const Json& params);
CommandAnswer text_datetime_split(const Json& params);

}  // namespace trevanquil
