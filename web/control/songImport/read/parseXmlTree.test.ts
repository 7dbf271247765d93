import { describe, expect, it } from "vitest";
import { childElement, childText, parseXmlTree, textContent } from "./parseXmlTree";

describe("parseXmlTree", () => {
  it("reads elements, attributes, entities, CDATA and namespaces, skipping comments", () => {
    const result = parseXmlTree(
      `<?xml version="1.0"?>\n<!DOCTYPE song>\n<!-- a > b -->` +
        `<ol:song xmlns:ol="x" xml:lang='fr'><title a="1 &amp; 2">Tu es  saint &amp; &#233;lev&#xE9;</title>` +
        `<lines><![CDATA[<pas une balise>]]><br/>fin</lines></ol:song>\n`,
    );
    if ("error" in result) throw new Error(result.error);
    const { root } = result;
    expect(root.name).toBe("song");
    expect(root.attributes).toEqual({ "xmlns:ol": "x", "xml:lang": "fr" });
    expect(childElement(root, "title")?.attributes).toEqual({ a: "1 & 2" });
    expect(childText(root, "title")).toBe("Tu es saint & élevé");
    expect(textContent(childElement(root, "lines"))).toBe("<pas une balise>fin");
  });

  it.each([
    ["<song><title>x</song>", "</song> ferme <title> (ligne 1)"],
    ["<song>\n<a>\n</b></song>", "</b> ferme <a>, ouverte ligne 2 (ligne 3)"],
    ["<song>\n<lyrics>", "balise <lyrics> jamais fermée (ligne 2)"],
    ["</song>", "balise fermante </song> sans ouverture (ligne 1)"],
    ["<song/><song/>", "second élément racine (ligne 1)"],
    ["<song/>trailing words", "texte hors de l'élément racine (ligne 1)"],
    ["<song><!-- never closed</song>", "commentaire non terminé (ligne 1)"],
    ["<song a=1/>", "balise <song> mal formée (ligne 1)"],
    ["<song>a < b</song>", "« < » qui n'ouvre aucune balise (ligne 1)"],
    ["just text", "texte hors de l'élément racine (ligne 1)"],
    ["", "aucun élément"],
  ])("refuses %j: %s", (text, error) => {
    expect(parseXmlTree(text)).toEqual({ error });
  });
});
