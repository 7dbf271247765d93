import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBrowser } from "../../sync/page/testing/fakeBrowser";
import { cloudApiSummary, localApiSummary } from "./apiSummary";
import { outputsWording } from "./outputsWording";

afterEach(() => vi.unstubAllGlobals());

describe("localApiSummary", () => {
  it("writes the chosen base before the first entry of the request lines and in the socket line", () => {
    const summary = localApiSummary("http://192.168.1.23:8080");
    expect(summary.intro.map((p) => p.text).join("")).toBe(
      "Requêtes HTTP POST avec Content-Type: application/json :",
    );
    expect(summary.intro.filter((p) => p.code).map((p) => p.text)).toEqual([
      "Content-Type: application/json",
    ]);
    expect(summary.lines).toEqual([
      "http://192.168.1.23:8080/api/slide/next   /api/slide/prev   /api/slide/goto/2",
      "http://192.168.1.23:8080/api/clear   /api/blackout   /api/logo   /api/dual-look",
      'http://192.168.1.23:8080/api/bible/show  {"reference":"Jn 3:16","version":"LSG"}',
      'http://192.168.1.23:8080/api/stage/message {"message":"Plus que 5 min"}   /api/timer/start|stop|reset',
      "WebSocket : ws://192.168.1.23:8080/ws   ·   État : GET http://192.168.1.23:8080/api/state",
    ]);
  });

  it("turns https into wss for the socket", () => {
    expect(localApiSummary("https://regie.example").lines[4]).toMatch(
      /^WebSocket : wss:\/\/regie\.example\/ws/,
    );
  });
});

describe("cloudApiSummary", () => {
  it("writes the room prefix, the bearer header and the remote key", () => {
    const summary = cloudApiSummary("https://cloud.example", "room12345678", "r_remote");
    expect(summary.intro.map((p) => p.text).join("")).toBe(
      "POST avec Content-Type: application/json et Authorization: Bearer <clé télécommande> :",
    );
    expect(summary.intro.filter((p) => p.code).map((p) => p.text)).toEqual([
      "Content-Type: application/json",
      "Authorization: Bearer <clé télécommande>",
    ]);
    expect(summary.lines).toEqual([
      "https://cloud.example/api/r/room12345678/slide/next   …/slide/prev   …/blackout   …/logo   …/clear",
      'https://cloud.example/api/r/room12345678/bible/show  {"reference":"Jn 3:16","version":"LSG"}',
      "Clé télécommande : r_remote",
    ]);
  });

  it("in the dialog of a cloud room: the saved remote key, or where to find it", () => {
    const { local } = fakeBrowser("https://cloud.example/r/room12345678/#k=c_control", {
      cloud: true,
    });
    const wording = () => outputsWording();
    expect(wording().baseNote).toMatch(/^Ces liens fonctionnent depuis n'importe quel ordinateur/);
    expect(wording().apiSummary("http://127.0.0.1:8080").lines[2]).toBe(
      "Clé télécommande : (ouvrez la régie depuis le navigateur qui a créé l'espace)",
    );
    local.setItem(
      "tavelunelive.rooms",
      JSON.stringify([{ id: "room12345678", name: "", keys: { remote: "r_saved" }, savedAt: 1 }]),
    );
    expect(wording().apiSummary("http://127.0.0.1:8080").lines).toEqual([
      "https://cloud.example/api/r/room12345678/slide/next   …/slide/prev   …/blackout   …/logo   …/clear",
      'https://cloud.example/api/r/room12345678/bible/show  {"reference":"Jn 3:16","version":"LSG"}',
      "Clé télécommande : r_saved",
    ]);
  });
});
