// The summary of the relay's open HTTP interface that the "Sorties" dialog shows to people wiring
// a Stream Deck, Bitfocus Companion or a script.

/** A run of text; `code` runs are set in the monospaced face. */
export type TextPart = { text: string; code?: boolean };
export type ApiSummary = { intro: TextPart[]; lines: string[] };

/** Between two entries of a line. */
const ENTRY_GAP = "   ";

const BIBLE_EXAMPLE = JSON.stringify({ reference: "Jn 3:16", version: "LSG" });
const STAGE_MESSAGE_EXAMPLE = JSON.stringify({ message: "Plus que 5 min" });

/** The local relay's control requests, every address written against `base`. */
export function localApiSummary(base: string): ApiSummary {
  const line = (...entries: string[]) => entries.join(ENTRY_GAP);
  return {
    intro: [
      { text: "Requêtes HTTP POST avec " },
      { text: "Content-Type: application/json", code: true },
      { text: " :" },
    ],
    lines: [
      line(`${base}/api/slide/next`, "/api/slide/prev", "/api/slide/goto/2"),
      line(`${base}/api/clear`, "/api/blackout", "/api/logo", "/api/dual-look"),
      line(`${base}/api/bible/show  ${BIBLE_EXAMPLE}`),
      line(`${base}/api/stage/message ${STAGE_MESSAGE_EXAMPLE}`, "/api/timer/start|stop|reset"),
      line(`WebSocket : ${base.replace(/^http/, "ws")}/ws`, "·", `État : GET ${base}/api/state`),
    ],
  };
}
