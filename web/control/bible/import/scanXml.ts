// A tolerant single-pass XML tokenizer: tags and text in document order, no tree, no validation,
// so that a badly formed Bible file is still read as far as it can be.

import { decodeXmlEntities } from "./decodeXmlEntities";

export type XmlAttributes = Readonly<Record<string, string>>;

/** Receives the local name in lower case, attributes by lower-case name, and the two flags. */
export type XmlTagHandler = (
  name: string,
  attributes: XmlAttributes,
  closing: boolean,
  selfClosing: boolean,
) => void;

export type XmlTextHandler = (text: string) => void;

/** Told from time to time how many characters of the text have been read. */
export type ReadProgress = (charsRead: number) => void;

/** How often a long read tells its progress. */
export const PROGRESS_STEP_CHARS = 128 * 1024;

const TAG = /<(\/?)([A-Za-z_][\w:.-]*)((?:\s+[^\s=>/]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>/y;
const ATTRIBUTE = /([^\s=>/]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g;
const NO_ATTRIBUTES: XmlAttributes = Object.freeze({});

// Constructs skipped from their opening to their closing text; unterminated, to the end.
const SKIPPED: readonly (readonly [string, string])[] = [
  ["<!--", "-->"],
  ["<?", "?>"],
];
const CDATA_OPEN = "<![CDATA[";
const CDATA_CLOSE = "]]>";
const DOCTYPE_OPEN = "<!doctype";

function readAttributes(source: string): XmlAttributes {
  if (source === "") return NO_ATTRIBUTES;
  const attributes: Record<string, string> = {};
  for (const match of source.matchAll(ATTRIBUTE)) {
    attributes[match[1].toLowerCase()] = decodeXmlEntities(match[2] ?? match[3]);
  }
  return attributes;
}

/** The index just after `close` found from `from`, or the end of the text. */
function after(text: string, close: string, from: number): number {
  const at = text.indexOf(close, from);
  return at < 0 ? text.length : at + close.length;
}

export function scanXml(
  text: string,
  onTag: XmlTagHandler,
  onText: XmlTextHandler,
  onProgress?: ReadProgress,
): void {
  let i = 0;
  let nextReport = PROGRESS_STEP_CHARS;
  while (i < text.length) {
    if (onProgress && i >= nextReport) {
      onProgress(i);
      nextReport = i + PROGRESS_STEP_CHARS;
    }
    const lt = text.indexOf("<", i);
    const end = lt < 0 ? text.length : lt;
    if (end > i) onText(decodeXmlEntities(text.slice(i, end)));
    if (lt < 0) return;

    if (text.startsWith(CDATA_OPEN, lt)) {
      const close = text.indexOf(CDATA_CLOSE, lt);
      onText(text.slice(lt + CDATA_OPEN.length, close < 0 ? text.length : close));
      i = close < 0 ? text.length : close + CDATA_CLOSE.length;
      continue;
    }
    const skipped = SKIPPED.find(([open]) => text.startsWith(open, lt));
    if (skipped) {
      i = after(text, skipped[1], lt + skipped[0].length);
      continue;
    }
    if (text.slice(lt, lt + DOCTYPE_OPEN.length).toLowerCase() === DOCTYPE_OPEN) {
      i = after(text, ">", lt);
      continue;
    }
    TAG.lastIndex = lt;
    const tag = TAG.exec(text);
    if (tag) {
      const qualified = tag[2];
      const name = qualified.slice(qualified.lastIndexOf(":") + 1).toLowerCase();
      onTag(name, readAttributes(tag[3]), tag[1] === "/", tag[4] === "/");
      i = TAG.lastIndex;
    } else {
      // Not markup after all: drop the "<" and read on as text.
      i = lt + 1;
    }
  }
}
