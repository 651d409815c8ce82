#!/usr/bin/env python3
"""Checks the word list (UTF-8, one "WORD|clue" a line), or drafts of it, by
the rules its entries must keep, and prints every problem with its line
number, then the spread of word lengths.  This is the one place of those
rules: the word file tests run it on data/perguntas.txt with --full.

    python3 tools/wordfile/check_entries.py [--full] draft.txt [more.txt ...]

Several files are checked as one list, so a word repeated across them shows.
Words and the words of clues are spelled as the hunspell pt_BR dictionary
(Debian packages hunspell and hunspell-pt-br, current spelling) or
data/word-exceptions.txt has them; a hyphenated word must be known as a whole,
not only part by part ("guarda-chuva" keeps its hyphen, "pé de moleque" has
none).  With --full the files are the game's whole list: it must hold exactly
3000 entries of a length spread that the generator can use, and a missing
dictionary is a problem, not a warning.
Exit status: 0 when no problem was found, 1 otherwise, 2 on bad arguments.
"""

import argparse
import collections
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parents[2]
DICTIONARY = "pt_BR"  # hunspell's name for it, or a path without .dic/.aff
EXCEPTIONS = ROOT / "data" / "word-exceptions.txt"

LETTERS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZÇÁÉÍÓÚÀÈÌÒÙÃÕÂÊÎÔÛÜ")
WORD_SIZE = 15
CLUE_SIZE = 60
FULL_LIST = 3000
# The generator seeds every puzzle with a word of 5 letters or more and fits
# the rest around it; mid-sized words cross best, and long ones make the
# puzzles worth playing.
LEAST_FIVE_UP = 2736
LEAST_TEN_UP = 201
# Windows-1252 bytes that do not print: controls, the unassigned ones, and the
# no-break space and soft hyphen, which show as a blank or as nothing.
UNPRINTABLE = set(range(0x20)) | {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0, 0xAD}
# Letters joined by hyphens, an apostrophe allowed inside: "queda-d'água".
HYPHENATED = re.compile(r"[^\W\d_]+(?:['’-][^\W\d_]+)+")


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


def hyphenated_of(text):
    """The hyphenated words of a text: "pé-de-moleque", "queda-d'água"."""
    return [w for w in HYPHENATED.findall(text) if "-" in w]


def loaded_dictionary(dictionary):
    """The .aff and .dic files hunspell loads for a dictionary, or None."""
    run = subprocess.run(["hunspell", "-d", str(dictionary), "-D"], stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, encoding="utf-8", errors="replace")
    lines = (run.stdout + run.stderr).splitlines()
    if "LOADED DICTIONARY:" not in lines:
        return None
    files = lines[lines.index("LOADED DICTIONARY:") + 1:][:2]
    aff = next((pathlib.Path(f) for f in files if f.endswith(".aff")), None)
    dic = next((pathlib.Path(f) for f in files if f.endswith(".dic")), None)
    return (aff, dic) if aff and dic and aff.is_file() and dic.is_file() else None


def unknown_to(dictionary, words):
    """The words that hunspell does not know, or None when it cannot run."""
    run = subprocess.run(["hunspell", "-d", str(dictionary), "-i", "utf-8", "-l"],
                         input="\n".join(sorted(words)) + "\n",
                         capture_output=True, text=True, encoding="utf-8")
    if run.returncode != 0 or "Can't open affix or dictionary" in run.stderr:
        return None
    return set(run.stdout.split())


def misspelled(words, dictionary):
    """The words that hunspell does not know, or None without hunspell.

    Hunspell reads a hyphen as the end of a word, so on its own it passes
    "pé-de-moleque" because it knows "pé", "de" and "moleque".  Hyphenated
    words are therefore looked up in a copy of the dictionary whose affix
    file counts the hyphen as a letter: only compounds it lists whole, such
    as "guarda-chuva", or words with pronouns, such as "abre-se", pass.
    """
    if shutil.which("hunspell") is None:
        return None
    plain = {w for w in words if "-" not in w}
    hyphenated = set(words) - plain
    unknown = unknown_to(dictionary, plain)
    if unknown is None or not hyphenated:
        return unknown
    files = loaded_dictionary(dictionary)
    if files is None:
        return None
    aff, dic = files
    with tempfile.TemporaryDirectory() as folder:
        whole = pathlib.Path(folder) / "whole"
        rules = [line if not line.startswith(b"WORDCHARS") else line.rstrip() + b"-"
                 for line in aff.read_bytes().splitlines()]
        if not any(line.startswith(b"WORDCHARS") for line in rules):
            rules.append(b"WORDCHARS -")
        whole.with_suffix(".aff").write_bytes(b"\n".join(rules) + b"\n")
        whole.with_suffix(".dic").symlink_to(dic)
        unknown_whole = unknown_to(whole, hyphenated)
    return None if unknown_whole is None else unknown | unknown_whole


def load_exceptions(path, report):
    words = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            word, _, reason = (part.strip() for part in line.partition("#"))
            if (word and reason and word == word.lower() and "--" not in word
                    and word.strip("-") == word
                    and all(c.upper() in LETTERS or c == "-" for c in word)):
                words.add(word)
            else:
                report(f"{path}:{number}: want one lower-case word (hyphens allowed inside), "
                       f"then # and the reason: {line}")
    return words


class Checker:
    def __init__(self):
        self.problems = 0
        self.entries = []  # (where, label, word, clue) of every well-formed line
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

        self.entries.append((where, label, word, clue))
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

    def check_synonyms(self):
        """A clue of one word that is itself an answer: when both meet in a
        puzzle, one gives the other away."""
        answers = {word.upper() for _, _, word, _ in self.entries}
        for _, label, _, clue in self.entries:
            clue_words = words_of(clue)
            if len(clue_words) == 1 and clue_words[0].upper() in answers:
                self.report(f'{label}: clue "{clue}" is only the answer '
                            f"{clue_words[0].upper()} at {self.first_seen[clue_words[0].upper()]}")

    def check_spelling(self, unknown, exceptions):
        """unknown: the words the dictionary lacks."""
        def fine(w):
            return w not in unknown or w.lower() in exceptions

        for _, label, word, clue in self.entries:
            if all(c in LETTERS for c in word) and not fine(word):
                self.report(f'{label}: "{word.lower()}" is neither in the dictionary '
                            f"nor in {EXCEPTIONS.name}")
            strange = sorted({w for w in words_of(clue) + hyphenated_of(clue) if not fine(w)})
            if strange:
                self.report(f'{label}: clue "{clue}": {", ".join(strange)} neither in the '
                            f"dictionary nor in {EXCEPTIONS.name}")

    def check_full_list(self):
        total = sum(self.lengths.values())
        five_up = sum(c for n, c in self.lengths.items() if n >= 5)
        ten_up = sum(c for n, c in self.lengths.items() if n >= 10)
        four_to_nine = sum(c for n, c in self.lengths.items() if 4 <= n <= 9)
        if total != FULL_LIST:
            self.report(f"{total} entries; the whole list holds exactly {FULL_LIST}")
        if five_up < LEAST_FIVE_UP:
            self.report(f"{five_up} words of 5 letters or more; at least {LEAST_FIVE_UP} are needed")
        if ten_up < LEAST_TEN_UP:
            self.report(f"{ten_up} words of 10 letters or more; at least {LEAST_TEN_UP} are needed")
        if 2 * four_to_nine <= total:
            self.report(f"{four_to_nine} of {total} words of 4 to 9 letters; more than half are needed")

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
        ten_up = sum(c for n, c in self.lengths.items() if n >= 10)
        print(f"5 letters or more: {five_up}; the full list needs at least {LEAST_FIVE_UP}")
        print(f"10 letters or more: {ten_up}; the full list needs at least {LEAST_TEN_UP}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="+", type=pathlib.Path)
    parser.add_argument("--full", action="store_true",
                        help=f"the files are the game's whole list of {FULL_LIST} entries")
    parser.add_argument("--dictionary", default=DICTIONARY,
                        help="hunspell dictionary (default: %(default)s)")
    parser.add_argument("--exceptions", type=pathlib.Path, default=EXCEPTIONS)
    args = parser.parse_args()

    missing = [str(path) for path in args.files if not path.is_file()]
    if missing:
        print(f"error: no such file: {', '.join(missing)}", file=sys.stderr)
        return 2

    checker = Checker()
    exceptions = load_exceptions(args.exceptions, checker.report) if args.exceptions.exists() else set()
    if not args.exceptions.exists():
        print(f"warning: {args.exceptions} not found", file=sys.stderr)
    for path in args.files:
        checker.check_file(path)
    checker.check_synonyms()
    everything = {w for _, _, word, clue in checker.entries
                  for w in [word, *words_of(clue), *hyphenated_of(clue)]}
    unknown = misspelled(everything, args.dictionary)
    if unknown is None:
        message = (f"hunspell or its dictionary {args.dictionary} is missing (Debian packages "
                   "hunspell and hunspell-pt-br): words not looked up")
        if args.full:
            checker.report(message)
        else:
            print(f"warning: {message}", file=sys.stderr)
    else:
        checker.check_spelling(unknown, exceptions)
    if args.full:
        checker.check_full_list()
    checker.summary()
    return 1 if checker.problems else 0


if __name__ == "__main__":
    sys.exit(main())
