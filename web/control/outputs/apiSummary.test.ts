import { describe, expect, it } from "vitest";
import { localApiSummary } from "./apiSummary";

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
