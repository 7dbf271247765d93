// A small well-formedness-checking XML reader into a tree. Song files are small and a broken one
// must be refused with a reason rather than read halfway, so unlike the tolerant Bible scanner it
// stops at the first tag that does not close what it should. It runs in plain script (no DOM), so
// the same code reads files in a page, a worker or the test runner.

import { decodeXmlEntities } from "../../bible/import/decodeXmlEntities";

export type XmlElement = {
  /** Local name (prefix dropped), lower case. */
  name: string;
  /** Attributes by lower-case name, prefix kept ("xml:lang"). */
  attributes: Readonly<Record<string, string>>;
  children: XmlNode[];
};

export type XmlNode = XmlElement | string;

export type XmlTreeResult = { root: XmlElement } | { error: string };

const NAME = /[A-Za-z_][\w:.-]*/y;
const isSpace = (c: string | undefined) => c === " " || c === "\t" || c === "\n" || c === "\r";

class XmlSyntaxError extends Error {}

function lineAt(text: string, index: number): number {
  let line = 1;
  for (let i = text.indexOf("\n"); i >= 0 && i < index; i = text.indexOf("\n", i + 1)) line++;
  return line;
}

function localName(qualified: string): string {
  return qualified.slice(qualified.lastIndexOf(":") + 1).toLowerCase();
}

export function parseXmlTree(text: string): XmlTreeResult {
  let i = 0;
  const fail = (message: string, at = i): never => {
    throw new XmlSyntaxError(`${message} (ligne ${lineAt(text, at)})`);
  };

  /** Moves past `close`, or fails naming the construct left open. */
  const skipPast = (close: string, what: string) => {
    const at = text.indexOf(close, i);
    if (at < 0) fail(`${what} non terminé`);
    i = at + close.length;
  };

  const stack: { element: XmlElement; qualified: string; at: number }[] = [];
  let root: XmlElement | undefined;

  const addText = (value: string) => {
    const open = stack[stack.length - 1];
    if (open) open.element.children.push(value);
    else if (value.trim()) fail("texte hors de l'élément racine");
  };

  try {
    while (i < text.length) {
      const lt = text.indexOf("<", i);
      if (lt < 0) {
        addText(decodeXmlEntities(text.slice(i)));
        break;
      }
      if (lt > i) addText(decodeXmlEntities(text.slice(i, lt)));
      i = lt;
      if (text.startsWith("<!--", i)) {
        skipPast("-->", "commentaire");
      } else if (text.startsWith("<![CDATA[", i)) {
        const at = text.indexOf("]]>", i);
        if (at < 0) fail("section CDATA non terminée");
        addText(text.slice(i + 9, at));
        i = at + 3;
      } else if (text.startsWith("<?", i)) {
        skipPast("?>", "instruction de traitement");
      } else if (text.startsWith("<!", i)) {
        // A document type declaration; an internal subset's brackets are not looked into.
        skipPast(">", "déclaration de type");
      } else if (text.startsWith("</", i)) {
        NAME.lastIndex = i + 2;
        const name = NAME.exec(text)?.[0];
        if (!name) fail("balise fermante mal formée");
        const end = text.indexOf(">", NAME.lastIndex);
        if (end < 0 || text.slice(NAME.lastIndex, end).trim()) fail("balise fermante mal formée");
        const open = stack.pop();
        if (!open) fail(`balise fermante </${name}> sans ouverture`);
        if (open!.qualified !== name) {
          const opened = lineAt(text, open!.at);
          const where = opened === lineAt(text, i) ? "" : `, ouverte ligne ${opened}`;
          fail(`</${name}> ferme <${open!.qualified}>${where}`);
        }
        i = end + 1;
      } else {
        NAME.lastIndex = i + 1;
        const qualified = NAME.exec(text)?.[0];
        if (!qualified) fail("« < » qui n'ouvre aucune balise");
        // Attributes are read by hand: a pattern would backtrack without end on a long broken tag.
        let at = NAME.lastIndex;
        const attributes: Record<string, string> = {};
        let selfClosing = false;
        for (;;) {
          const spaced = at;
          while (isSpace(text[at])) at++;
          if (text[at] === ">") break;
          if (text.startsWith("/>", at)) {
            selfClosing = true;
            at++;
            break;
          }
          NAME.lastIndex = at;
          const attribute = at > spaced ? NAME.exec(text)?.[0] : undefined;
          if (!attribute) fail(`balise <${qualified}> mal formée`);
          at = NAME.lastIndex;
          while (isSpace(text[at])) at++;
          if (text[at] !== "=") fail(`balise <${qualified}> mal formée`);
          at++;
          while (isSpace(text[at])) at++;
          const quote = text[at];
          const close = quote === '"' || quote === "'" ? text.indexOf(quote, at + 1) : -1;
          const value = close < 0 ? "<" : text.slice(at + 1, close);
          if (value.includes("<")) fail(`balise <${qualified}> mal formée`);
          attributes[attribute!.toLowerCase()] = decodeXmlEntities(value);
          at = close + 1;
        }
        if (!stack.length && root) fail("second élément racine");
        const element: XmlElement = { name: localName(qualified!), attributes, children: [] };
        const parent = stack[stack.length - 1];
        if (parent) parent.element.children.push(element);
        else root = element;
        if (!selfClosing) stack.push({ element, qualified: qualified!, at: i });
        i = at + 1;
      }
    }
    const unclosed = stack.pop();
    if (unclosed) fail(`balise <${unclosed.qualified}> jamais fermée`, unclosed.at);
    if (!root) return { error: "aucun élément" };
    return { root };
  } catch (error) {
    if (error instanceof XmlSyntaxError) return { error: error.message };
    throw error;
  }
}

/** The element's children of that name. */
export function childElements(element: XmlElement, name: string): XmlElement[] {
  return element.children.filter((c): c is XmlElement => typeof c !== "string" && c.name === name);
}

export function childElement(
  element: XmlElement | undefined,
  name: string,
): XmlElement | undefined {
  return element?.children.find((c): c is XmlElement => typeof c !== "string" && c.name === name);
}

/** All text inside the element, markup dropped. */
export function textContent(element: XmlElement | undefined): string {
  if (!element) return "";
  let out = "";
  for (const child of element.children)
    out += typeof child === "string" ? child : textContent(child);
  return out;
}

/** The text of a child element with its whitespace runs made single spaces, trimmed. */
export function childText(element: XmlElement | undefined, name: string): string {
  return textContent(childElement(element, name)).replace(/\s+/g, " ").trim();
}
