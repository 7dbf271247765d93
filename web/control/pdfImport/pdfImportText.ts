// What the room says about a document import.
import type { PdfFailure } from "./pdfPagesJob";

export const PDF_OFFLINE_TEXT =
  "Démarrez le serveur local pour importer un PDF : ses pages sont partagées par le serveur.";
export const PDF_BUSY_TEXT = "Un PDF est déjà en cours d'import : attendez qu'il soit terminé.";

export function pdfFailureText(fileName: string, failure: PdfFailure): string | null {
  switch (failure.kind) {
    case "cancelled":
      return null;
    case "password":
      return `${fileName} : PDF protégé par un mot de passe. Enregistrez-le sans mot de passe, puis importez-le.`;
    case "empty":
      return `${fileName} : ce PDF n'a aucune page.`;
    case "unreadable":
      return `${fileName} : PDF illisible ou endommagé.`;
    case "unsupported":
      return `${fileName} : ce navigateur ne sait pas dessiner les pages d'un PDF.`;
    case "unreachable":
      return "Serveur local injoignable : les médias sont partagés par le serveur TaveluneLive.";
    case "refused":
      return failure.status === 413
        ? `${fileName} : page ${failure.page} refusée, trop lourde ou espace plein (en cloud : 95 Mo par fichier, 500 Mo par espace)`
        : `${fileName} : page ${failure.page} refusée par le serveur (${failure.status})`;
  }
}

export function pdfImportedText(title: string, pages: number): string {
  return `« ${title} » ajouté au programme : ${pages} page${pages > 1 ? "s" : ""}`;
}
