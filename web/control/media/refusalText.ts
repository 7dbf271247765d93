// What the operator reads when the relay refuses a file: the relay says why in its answer (the
// local limit, the picture's size), and this words it.
import { ACCEPTED_FORMATS_TEXT } from "./mediaTypes";

/** What a refusal's JSON body may carry besides its status. */
export type RefusalDetails = {
  reason?: string;
  maxBytes?: number;
  width?: number;
  height?: number;
  maxPixels?: number;
};

export type Refusal = { status: number; details?: RefusalDetails };

/** Where the file was sent: the cloud's limits are fixed, the local relay's are its own. */
export type UploadTarget = "local" | "cloud";

const CLOUD_TOO_LARGE = "trop lourd (en cloud : 95 Mo par fichier, 500 Mo par espace)";

/** Keeps the fields of a refusal's answer that have the expected types. */
export function refusalDetails(body: unknown): RefusalDetails {
  if (typeof body !== "object" || body === null) return {};
  const record = body as Record<string, unknown>;
  const details: RefusalDetails = {};
  if (typeof record.reason === "string") details.reason = record.reason;
  for (const key of ["maxBytes", "width", "height", "maxPixels"] as const) {
    const value = record[key];
    if (typeof value === "number" && Number.isFinite(value) && value > 0) details[key] = value;
  }
  return details;
}

/** 1 Go, 95 Mo, 1,5 Go: sizes in the units the operator's file manager shows. */
export function formatBytes(bytes: number): string {
  const units = ["octets", "Ko", "Mo", "Go", "To"];
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit++;
  }
  const rounded = value >= 10 || unit === 0 ? Math.round(value) : Math.round(value * 10) / 10;
  return `${String(rounded).replace(".", ",")} ${units[unit]}`;
}

function megapixels(pixels: number): string {
  return String(Math.round(pixels / 1_000_000));
}

export function refusalText(name: string, refusal: Refusal, target: UploadTarget): string {
  const details = refusal.details ?? {};
  switch (refusal.status) {
    case 413:
      if (target === "cloud") return `${name} : ${CLOUD_TOO_LARGE}`;
      return details.maxBytes
        ? `${name} : trop lourd (serveur local : ${formatBytes(details.maxBytes)} par fichier)`
        : `${name} : trop lourd pour le serveur local`;
    case 415:
      return `${name} : format non pris en charge (${ACCEPTED_FORMATS_TEXT})`;
    case 422:
      if (details.reason === "pixels" && details.width && details.height) {
        const limit = details.maxPixels
          ? ` à ${megapixels(details.maxPixels)} mégapixels au plus`
          : "";
        return `${name} : image trop grande (${details.width} × ${details.height}) : réduisez-la${limit} (3840 × 2160 suffit)`;
      }
      if (details.reason === "truncated")
        return `${name} : fichier incomplet ou abîmé, copiez-le à nouveau depuis l'original`;
      return `${name} : fichier illisible`;
    case 507:
      return `${name} : espace de stockage plein sur le serveur`;
    default:
      return `${name} : envoi impossible (${refusal.status})`;
  }
}
