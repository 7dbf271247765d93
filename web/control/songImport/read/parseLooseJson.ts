// JSON as some song programs write it: keys without quotes, raw line breaks and tabs inside
// strings, trailing commas. Anything else that is not JSON is refused with the place it was met.

export type LooseJsonResult = { value: unknown } | { error: string };

class LooseJsonError extends Error {}

const KEY = /[A-Za-z_$][\w$]*/y;
const NUMBER = /-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?/y;
const WORDS: Readonly<Record<string, unknown>> = { true: true, false: false, null: null };
const ESCAPES: Readonly<Record<string, string>> = {
  '"': '"',
  "'": "'",
  "\\": "\\",
  "/": "/",
  b: "\b",
  f: "\f",
  n: "\n",
  r: "\r",
  t: "\t",
};
/** Nesting deeper than this is not a song file; it would only exhaust the stack. */
const MAX_DEPTH = 64;

export function parseLooseJson(text: string): LooseJsonResult {
  let i = 0;
  const fail = (what: string): never => {
    throw new LooseJsonError(`${what} (position ${i})`);
  };
  const skipSpace = () => {
    while (i < text.length && /\s/.test(text[i])) i++;
  };

  const readString = (): string => {
    const quote = text[i++];
    let out = "";
    for (;;) {
      const at = text.indexOf(quote, i);
      const slash = text.indexOf("\\", i);
      if (at < 0) fail("chaîne non terminée");
      if (slash < 0 || slash > at) {
        out += text.slice(i, at);
        i = at + 1;
        return out;
      }
      out += text.slice(i, slash);
      const escaped = text[slash + 1];
      if (escaped === "u") {
        const hex = text.slice(slash + 2, slash + 6);
        if (!/^[0-9a-fA-F]{4}$/.test(hex)) fail("échappement \\u invalide");
        out += String.fromCharCode(parseInt(hex, 16));
        i = slash + 6;
      } else {
        out += ESCAPES[escaped] ?? escaped ?? "";
        i = slash + 2;
      }
    }
  };

  const readValue = (depth: number): unknown => {
    if (depth > MAX_DEPTH) fail("imbrication trop profonde");
    skipSpace();
    const c = text[i];
    if (c === '"' || c === "'") return readString();
    if (c === "{" || c === "[") {
      const isObject = c === "{";
      const close = isObject ? "}" : "]";
      const object: Record<string, unknown> = {};
      const array: unknown[] = [];
      i++;
      for (;;) {
        skipSpace();
        if (text[i] === close) {
          i++;
          return isObject ? object : array;
        }
        if (isObject) {
          let key: string;
          if (text[i] === '"' || text[i] === "'") key = readString();
          else {
            KEY.lastIndex = i;
            const match = KEY.exec(text);
            if (!match) fail("clé attendue");
            key = match![0];
            i = KEY.lastIndex;
          }
          skipSpace();
          if (text[i++] !== ":") fail("« : » attendu");
          object[key] = readValue(depth + 1);
        } else array.push(readValue(depth + 1));
        skipSpace();
        if (text[i] === ",") i++;
        else if (text[i] !== close) fail(`« , » ou « ${close} » attendu`);
      }
    }
    NUMBER.lastIndex = i;
    const number = NUMBER.exec(text);
    if (number) {
      i = NUMBER.lastIndex;
      return Number(number[0]);
    }
    KEY.lastIndex = i;
    const word = KEY.exec(text)?.[0];
    if (word !== undefined && word in WORDS) {
      i = KEY.lastIndex;
      return WORDS[word];
    }
    return fail("valeur attendue");
  };

  try {
    const value = readValue(0);
    skipSpace();
    if (i < text.length) fail("texte après la fin");
    return { value };
  } catch (error) {
    if (error instanceof LooseJsonError) return { error: error.message };
    throw error;
  }
}
