#!/usr/bin/env python3
"""Checks drafts of the word list (UTF-8, one "WORD|clue" a line) by the rules
that the packed word file is tested against, and prints every problem with its
line number, then the spread of word lengths.

    python3 tools/wordfile/check_entries.py draft.txt [more.txt ...]

Several files are checked as one list, so a word repeated across them shows.
Exit status: 0 when no problem was found, 1 otherwise, 2 on bad arguments.
"""

import argparse
import collections
import pathlib
import sys
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parents[2]
DICTIONARY = pathlib.Path("/usr/share/dict/brazilian")
EXCEPTIONS = ROOT / "data" / "word-exceptions.txt"

LETTERS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZÇÁÉÍÓÚÀÈÌÒÙÃÕÂÊÎÔÛÜ")
WORD_SIZE = 15
CLUE_SIZE = 60
FULL_LIST = 3000
# Windows-1252 bytes that do not print: controls, the unassigned ones, and the
# no-break space and soft hyphen, which show as a blank or as nothing.
UNPRINTABLE = set(range(0x20)) | {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0, 0xAD}


def folded(text):
    """Upper case without accents or cedilla: "Coração" -> "CORACAO"."""
    return "".join(c for c in unicodedata.normalize("NFD", text.upper())
                   if unicodedata.category(c) != "Mn")


def words_of(text):
    words, current = [], []
    for c in text:
        if c.isalpha():
            current.append(c)
        elif current:
            words.append("".join(current))
            current = []
    if current:
        words.append("".join(current))
    return words


def giveaway(answer, clue):
    """What part of its answer a clue gives away, or "".

    Case and accents are ignored. An answer of 5 letters or more counts
    anywhere in the clue ("refazer" gives away FAZER); a shorter one only at
    the start of a clue word, so that RIO is not found in "território" nor ANO
    in "humano". An answer of 6 letters or more also gives itself away through
    its root, the answer less its last two letters, at the start of a clue
    word: CANT in "canto" or "cantor" for CANTAR, but not SENT in "assento"
    for SENTAR.
    """
    word, text = folded(answer), folded(clue)
    starts = words_of(text)

    def starts_a_word(part):
        return any(w.startswith(part) for w in starts)

    if (word in text) if len(word) >= 5 else starts_a_word(word):
        return word
    if len(word) >= 6 and starts_a_word(word[:-2]):
        return word[:-2]
    return ""


def load_dictionary(path):
    return set(pathlib.Path(path).read_text(encoding="utf-8").split())


def load_exceptions(path, report):
    words = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            word, _, reason = (part.strip() for part in line.partition("#"))
            if (word and reason and word == word.lower()
                    and all(c.upper() in LETTERS for c in word)):
                words.add(word)
            else:
                report(f"{path}:{number}: want one lower-case word, then # and the reason: {line}")
    return words


class Checker:
    def __init__(self, known_words):
        self.known = known_words  # None: no dictionary check
        self.problems = 0
        self.first_seen = {}
        self.lengths = collections.Counter()

    def report(self, message):
        self.problems += 1
        print(message)

    def check_file(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data.startswith(b"\xef\xbb\xbf"):
            data = data[3:]
        for number, raw in enumerate(data.split(b"\n"), 1):
            self.check_line(f"{path}:{number}", raw.rstrip(b"\r"))

    def check_line(self, where, raw):
        try:
            line = raw.decode("utf-8").strip(" \t")
        except UnicodeDecodeError:
            self.report(f"{where}: not valid UTF-8")
            return
        if not line or line.startswith("#"):
            return
        if line.count("|") != 1:
            self.report(f"{where}: " + ("no '|' between word and clue" if "|" not in line
                                        else "more than one '|'"))
            return
        word, clue = (part.strip(" \t") for part in line.split("|"))
        label = f"{where}: {word or '(no word)'}"
        if not word or not clue:
            self.report(f"{label}: empty {'word' if not word else 'clue'}")
            return

        self.check_word(where, label, word)
        self.check_clue(label, clue)
        part = giveaway(word, clue)
        if part:
            self.report(f'{label}: clue "{clue}" holds "{part}"')

    def check_word(self, where, label, word):
        self.lengths[len(word)] += 1
        bad = sorted({c for c in word if c not in LETTERS})
        if bad:
            self.report(f"{label}: holds {' '.join(repr(c) for c in bad)}; "
                        "a word has capital letters only (accents and Ç allowed)")
        if not 3 <= len(word) <= WORD_SIZE:
            self.report(f"{label}: {len(word)} letters, 3 to {WORD_SIZE} fit")
        if word in self.first_seen:
            self.report(f"{label}: also at {self.first_seen[word]}")
        else:
            self.first_seen[word] = where
        if self.known is not None and not bad and word.lower() not in self.known:
            self.report(f'{label}: "{word.lower()}" is neither in the dictionary nor in {EXCEPTIONS.name}')

    def check_clue(self, label, clue):
        try:
            encoded = clue.encode("cp1252")
        except UnicodeEncodeError as e:
            self.report(f"{label}: clue holds {clue[e.start]!r} (U+{ord(clue[e.start]):04X}), "
                        "which has no Windows-1252 byte")
            return
        if len(encoded) > CLUE_SIZE:
            self.report(f'{label}: clue "{clue}" is {len(encoded)} characters, {CLUE_SIZE} fit')
        bad = [c for c in clue if c.encode("cp1252")[0] in UNPRINTABLE]
        if bad:
            self.report(f"{label}: clue holds {bad[0]!r}, which does not print")

    def summary(self):
        total = sum(self.lengths.values())
        print(f"\n{total} entries, {self.problems} problem(s).")
        if not total:
            return
        print("Words by length:")
        peak = max(self.lengths.values())
        for length in sorted(self.lengths):
            count = self.lengths[length]
            bar = "#" * max(1, round(40 * count / peak))
            print(f"  {length:2}: {count:5}  {100 * count / total:5.1f}%  {bar}")
        five_up = sum(c for n, c in self.lengths.items() if n >= 5)
        four_to_nine = sum(c for n, c in self.lengths.items() if 4 <= n <= 9)
        print(f"5 letters or more: {five_up} ({100 * five_up / total:.1f}%); "
              f"the full list of {FULL_LIST} needs at least {FULL_LIST // 2} (50%)"
              + ("" if 2 * five_up >= total else "  <- below"))
        print(f"4 to 9 letters:    {four_to_nine} ({100 * four_to_nine / total:.1f}%); "
              f"the full list needs more than half"
              + ("" if 2 * four_to_nine > total else "  <- below"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="+", type=pathlib.Path)
    parser.add_argument("--dictionary", type=pathlib.Path, default=DICTIONARY)
    parser.add_argument("--exceptions", type=pathlib.Path, default=EXCEPTIONS)
    args = parser.parse_args()

    problems_before = []
    known = None
    if args.dictionary.exists():
        known = load_dictionary(args.dictionary)
        if args.exceptions.exists():
            known |= load_exceptions(args.exceptions, problems_before.append)
        else:
            print(f"warning: {args.exceptions} not found", file=sys.stderr)
    else:
        print(f"warning: {args.dictionary} not found (Debian package wbrazilian): "
              "words not looked up", file=sys.stderr)

    missing = [str(path) for path in args.files if not path.is_file()]
    if missing:
        print(f"error: no such file: {', '.join(missing)}", file=sys.stderr)
        return 2

    checker = Checker(known)
    for message in problems_before:
        checker.report(message)
    for path in args.files:
        checker.check_file(path)
    checker.summary()
    return 1 if checker.problems else 0


if __name__ == "__main__":
    sys.exit(main())
