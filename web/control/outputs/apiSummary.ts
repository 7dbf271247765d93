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

/** What the "Sorties" dialog says instead of the remote key when this browser does not hold it. */
export const MISSING_REMOTE_KEY = "(ouvrez la régie depuis le navigateur qui a créé l'espace)";

/** The cloud room's control requests: `origin` and `roomId` make the room prefix. */
export function cloudApiSummary(origin: string, roomId: string, remoteKey?: string): ApiSummary {
  const prefix = `${origin}/api/r/${roomId}`;
  const line = (...entries: string[]) => entries.join(ENTRY_GAP);
  return {
    intro: [
      { text: "POST avec " },
      { text: "Content-Type: application/json", code: true },
      { text: " et " },
      { text: "Authorization: Bearer <clé télécommande>", code: true },
      { text: " :" },
    ],
    lines: [
      line(`${prefix}/slide/next`, "…/slide/prev", "…/blackout", "…/logo", "…/clear"),
      line(`${prefix}/bible/show  ${BIBLE_EXAMPLE}`),
      `Clé télécommande : ${remoteKey ?? MISSING_REMOTE_KEY}`,
    ],
  };
}
