// Lyrix text files: a dashed rule, the song's code and its title, another rule; numbered verses
// between blank lines; a footer of credits ("CCLI no.:", "Words/Music:", "Public Domain").

import { SongBuilder, type ImportedSong } from "./songRecord";

const RULE = /^-{5,}\s*$/;
const VERSE_NUMBER = /^(\d{1,2})\.\s+/;
const CCLI = /^CCLI\s*no\.?\s*:\s*(\S+)/i;
const CREDIT = /^(Words\s*\/\s*Music|Words|Music)\s*:\s*(.+)$/i;
const COPYRIGHT = /^(?:Public Domain|©|\(c\)|Copyright)/i;

export function isLyrix(text: string): boolean {
  const lines = text.split(/\r\n?|\n/, 8).filter((l) => l.trim());
  return RULE.test(lines[0] ?? "") && RULE.test(lines[3] ?? "") && /^\S{1,12}$/.test(lines[1]);
}

export function readLyrix(text: string): ImportedSong {
  const song = new SongBuilder("lyrix");
  const lines = text.split(/\r\n?|\n/);
  const rules = lines.flatMap((l, i) => (RULE.test(l) ? [i] : []));
  song.addTitle(lines.slice(rules[0] + 2, rules[1]).join(" "));
  let block: string[] = [];
  const close = () => {
    if (!block.length) return;
    const numbered = VERSE_NUMBER.exec(block[0]);
    if (numbered) block[0] = block[0].replace(VERSE_NUMBER, "");
    song.addAndSing(
      numbered ? { section: "verse", number: Number(numbered[1]) } : { section: "verse" },
      block,
    );
    block = [];
  };
  for (const line of lines.slice(rules[1] + 1)) {
    const trimmed = line.trim();
    const ccli = CCLI.exec(trimmed);
    const credit = CREDIT.exec(trimmed);
    if (ccli) song.ccli = ccli[1];
    else if (credit) {
      const role = /music/i.test(credit[1]) && !/words/i.test(credit[1]) ? "music" : undefined;
      for (const name of credit[2].split(/\s*,\s*/)) song.addAuthor(name, role);
    } else if (COPYRIGHT.test(trimmed) && !block.length) song.copyright = trimmed;
    else if (!trimmed) close();
    else {
      block.push(line);
      continue;
    }
    close();
  }
  close();
  return song.build();
}
