// A verse cut into runs, the parts matching the query words marked, for search results.

import { foldLetters, queryWords } from "./foldText";

export type HighlightRun = { text: string; hit: boolean };

// Search results show up to 180 verses on every keystroke: fold each distinct character once.
const MAX_CACHED_CHARACTERS = 4096;
const foldedCharacters = new Map<string, string>();

function foldCharacter(character: string): string {
  let folded = foldedCharacters.get(character);
  if (folded === undefined) {
    folded = foldLetters(character);
    if (foldedCharacters.size < MAX_CACHED_CHARACTERS) foldedCharacters.set(character, folded);
  }
  return folded;
}

/**
 * Marks, by code point, the characters of the text whose folded forms spell a query word. A
 * ligature folds to two letters: it is marked when either of them is part of a match.
 */
export function highlightMatches(text: string, query: string): HighlightRun[] {
  const characters = Array.from(text);
  const words = queryWords(query);
  const hits = new Array<boolean>(characters.length).fill(false);
  if (words.length > 0) {
    // Fold character by character, remembering which character each folded unit came from.
    const pieces = characters.map(foldCharacter);
    const origin: number[] = [];
    pieces.forEach((piece, index) => {
      for (let k = 0; k < piece.length; k++) origin.push(index);
    });
    const folded = pieces.join("");
    for (const word of words) {
      for (let at = folded.indexOf(word); at >= 0; at = folded.indexOf(word, at + word.length)) {
        for (let k = at; k < at + word.length; k++) hits[origin[k]] = true;
      }
    }
    // A combining mark folds to nothing; it goes with the character it sits on.
    pieces.forEach((piece, index) => {
      if (piece === "" && index > 0) hits[index] = hits[index - 1];
    });
  }
  const runs: HighlightRun[] = [];
  characters.forEach((character, index) => {
    const last = runs[runs.length - 1];
    if (last && last.hit === hits[index]) last.text += character;
    else runs.push({ text: character, hit: hits[index] });
  });
  return runs;
}
