/*
 * Turns a failed file status into the text shown to the user, and lets read loops tell the end of
 * a file from a failure. A status with a run-time error number is named from the table, the others
 * by key status and then by the step that failed. ReadPass holds the first run-time failure, so
 * its text can still be asked for after the loops have ended.
 */
#include "common/file_status/file_status.h"

#include <cstdio>

#include "platform/recfile/recfile.h"

namespace qv::common {
namespace {

struct ErrorText {
  int number;
  const char* text;
};

// Looked up in this order; the first equal number wins.
constexpr ErrorText kRuntimeErrors[] = {
    {1, "Falha de memória"},          {2, "Arquivo não aberto"},
    {4, "Nome inválido"},             {5, "Dispositivo inválido"},
    {7, "Sem espaço no disco"},       {9, "Diretório inexistente"},
    {13, "Arquivo não encontrado"},   {20, "Dispositivo ocupado"},
    {24, "Disco com erro"},           {26, "Erro de bloqueio em I/O"},
    {27, "Dispositivo nao disponível"}, {28, "Dispositivo sem espaço"},
    {30, "SO somente para leitura"},  {31, "Usuário sem direitos"},
    {33, "Erro de hardware"},         {35, "Usuário sem direitos"},
    {37, "Acesso negado"},            {38, "Disco não compatível"},
    {39, "Arquivo não compatível"},   {41, "Arquivo corrompido"},
    {42, "Conexão interrompida"},     {47, "Arquivo overflow"},
    {65, "Arquivo bloqueado"},        {66, "Registro existente"},
    {68, "Registro bloqueado"},       {71, "Arquivo corrompido"},
    {72, "Fim de arquivo"},           {73, "Registro inexistente"},
    {74, "Registro inexistente"},     {77, "Modulo ISAM corrompido"},
    {81, "Registro já existe"},       {138, "Arquivo bloqueado"},
    {139, "Registro inconsistente"},  {146, "Não há registro"},
    {180, "Arquivo mal formado"},     {194, "Arquivo muito grande"},
    {208, "Erro na rede"},            {210, "Arquivo fechado com bloqueio"},
    {213, "Bloqueios em excesso"},    {219, "Limites do SO excedidos"},
};

}  // namespace

std::string RuntimeErrorText(int number) {
  for (const ErrorText& e : kRuntimeErrors) {
    if (e.number == number) return e.text;
  }
  // Masking to eight bits keeps the number within three digits and the end mark: 6 gives "006",
  // and 300 (0x12C) gives "044".
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", number & 0xFF);
  return std::string("Erro indeterminado: ") + digits;
}

std::string FileFailureText(rf::Status status, FileStep step) {
  // A negative number means the status carries no run-time error. Zero counts as one, and gives
  // "Erro indeterminado: 000".
  if (status.runtime_error() >= 0) return RuntimeErrorText(status.runtime_error());
  if (status.is(rf::st::kDuplicateKey)) return "Registro já existe";
  if (status.is(rf::st::kNotFound)) return "Registro inexistente";
  return step == FileStep::kRead ? "Erro de leitura" : "Erro na gravação do arquivo";
}

}  // namespace qv::common

namespace qv::common {

bool ReadPass::Record(const rf::Status& s) {
  if (failed_) return false;
  if (s.ok()) return true;
  // Other statuses answer false without setting failed_, so after an end of file or a missing
  // record the same pass can go on with another read.
  if (s.runtime_error() >= 0) {
    failed_ = true;
    failure_ = s;
  }
  return false;
}

bool ReadPass::Next(rf::RecordFile& file, bool lock) {
  // The short circuit skips the read itself after a failure, so the file is not touched and no
  // lock is asked for.
  return !failed_ && Record(file.ReadNext(lock));
}

bool ReadPass::Previous(rf::RecordFile& file, bool lock) {
  return !failed_ && Record(file.ReadPrevious(lock));
}

std::string ReadPass::FailureText() const {
  return failed_ ? FileFailureText(failure_, FileStep::kRead) : std::string();
}

}  // namespace qv::common
