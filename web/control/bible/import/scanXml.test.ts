import { describe, expect, it } from "vitest";
import { scanXml } from "./scanXml";

/** The events of a scan, written compactly: <name a=1>, </name>, <name/>, "text". */
function events(xml: string): string[] {
  const out: string[] = [];
  scanXml(
    xml,
    (name, attributes, closing, selfClosing) => {
      const attrs = Object.entries(attributes).map(([k, v]) => ` ${k}=${v}`);
      out.push(closing ? `</${name}>` : `<${name}${attrs.join("")}${selfClosing ? "/" : ""}>`);
    },
    (text) => out.push(JSON.stringify(text)),
  );
  return out;
}

describe("scanXml", () => {
  it.each([
    ["<a>x</a>", ["<a>", '"x"', "</a>"]],
    ["<VERS vnumber='1'>x</VERS>", ["<vers vnumber=1>", '"x"', "</vers>"]],
    ['<osis:verse osisID="Gen.1.1"/>', ["<verse osisid=Gen.1.1/>"]],
    ['<v n = "1"  sID="a&amp;b" />', ["<v n=1 sid=a&b/>"]],
    ["<br/><br />", ["<br/>", "<br/>"]],
    ["a &lt; b &amp; c", ['"a < b & c"']],
    ["<![CDATA[<b>&amp;</b>]]>", ['"<b>&amp;</b>"']],
    ["a<!-- <b>x</b> -->b", ['"a"', '"b"']],
    ['<?xml version="1.0"?><r/>', ["<r/>"]],
    ['<!DOCTYPE bible SYSTEM "x.dtd"><r/>', ["<r/>"]],
    ["<!doctype r><r/>", ["<r/>"]],
    ["a < b", ['"a "', '" b"']],
    ["x <3 y", ['"x "', '"3 y"']],
    ["<a b=1>t", ['"a b=1>t"']],
    ["<r>t<!-- never closed", ["<r>", '"t"']],
    ["<![CDATA[open", ['"open"']],
    ["</ b>", ['"/ b>"']],
  ])("%j", (xml, expected) => expect(events(xml)).toEqual(expected));
});
