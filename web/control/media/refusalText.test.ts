import { describe, expect, it } from "vitest";
import { formatBytes, refusalDetails, refusalText, type Refusal } from "./refusalText";

describe("refusalText", () => {
  const cases: Array<{ refusal: Refusal; target: "local" | "cloud"; text: string; note: string }> =
    [
      {
        refusal: { status: 413, details: { maxBytes: 1024 ** 3 } },
        target: "local",
        text: "clip.mp4 : trop lourd (serveur local : 1 Go par fichier)",
        note: "the local relay's own limit, from its answer",
      },
      {
        refusal: { status: 413, details: { maxBytes: 1.5 * 1024 ** 3 } },
        target: "local",
        text: "clip.mp4 : trop lourd (serveur local : 1,5 Go par fichier)",
        note: "a --max-upload that is no round figure",
      },
      {
        refusal: { status: 413 },
        target: "local",
        text: "clip.mp4 : trop lourd pour le serveur local",
        note: "an older relay that names no limit",
      },
      {
        refusal: { status: 413, details: { maxBytes: 1024 ** 3 } },
        target: "cloud",
        text: "clip.mp4 : trop lourd (en cloud : 95 Mo par fichier, 500 Mo par espace)",
        note: "the cloud's limits, whatever the answer",
      },
      {
        refusal: { status: 415, details: { reason: "content" } },
        target: "local",
        text: "clip.mp4 : format non pris en charge (PNG, JPG, WebP, GIF, MP4, WebM, MOV)",
        note: "a file that is not what its name says",
      },
      {
        refusal: {
          status: 422,
          details: { reason: "pixels", width: 8000, height: 8000, maxPixels: 33_177_600 },
        },
        target: "local",
        text:
          "clip.mp4 : image trop grande (8000 × 8000) : réduisez-la à 33 mégapixels au plus " +
          "(3840 × 2160 suffit)",
        note: "a picture that would stall the outputs",
      },
      {
        refusal: { status: 422, details: { reason: "truncated" } },
        target: "cloud",
        text: "clip.mp4 : fichier incomplet ou abîmé, copiez-le à nouveau depuis l'original",
        note: "a copy cut short",
      },
      {
        refusal: { status: 507 },
        target: "local",
        text: "clip.mp4 : espace de stockage plein sur le serveur",
        note: "disk full or the service's cap",
      },
      {
        refusal: { status: 500 },
        target: "local",
        text: "clip.mp4 : envoi impossible (500)",
        note: "any other status",
      },
    ];
  it.each(cases)("$note", ({ refusal, target, text }) => {
    expect(refusalText("clip.mp4", refusal, target)).toBe(text);
  });

  it("keeps only the answer's fields of the right type", () => {
    expect(refusalDetails({ error: "x", reason: "pixels", width: 10, height: "10" })).toEqual({
      reason: "pixels",
      width: 10,
    });
    expect(refusalDetails(null)).toEqual({});
    expect(refusalDetails({ maxBytes: -1 })).toEqual({});
  });

  it("writes sizes as a file manager does", () => {
    expect([512, 2048, 95 * 1024 ** 2, 1024 ** 4].map(formatBytes)).toEqual([
      "512 octets",
      "2 Ko",
      "95 Mo",
      "1 To",
    ]);
  });
});
