// The text toolkit: the byte-string operations the recipes cut pages with,
// each declared in the header of the file that defines it.
//
// A text is a string of bytes in the program's code page (GBK); it is never
// converted here. Positions are 1-based byte positions counted from the first
// byte of the whole text, -1 means "not found", lengths count bytes, and a cut
// with nothing to cut gives the empty text. No operation throws.
//
// The searching operations (FindText, ReplaceText, SplitText and so
// ExtractBetween) walk a text by the characters of a double-byte code page: a
// byte below 0x80 is one character, a byte of 0x80 or above begins a two-byte
// character together with whatever byte follows it. A match may begin only
// where a character begins, counted from where the walk starts. All of them
// stay linear in the length of the text, whatever the text and sought text.
#pragma once

#include "text/cut_text.h"
#include "text/find_text.h"
#include "text/replace_text.h"
#include "text/split_text.h"
#include "text/text_list.h"
